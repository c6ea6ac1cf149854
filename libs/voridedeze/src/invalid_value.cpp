#include "voridedeze.h"

/* A finite value no real price or volume takes, distinct from ±FLT_MAX. */
extern "C" const float FMLInvalidValue = -3.0e38f;
