#include "Call.h"
#include "voridedeze.h"

/* A finite value no real price or volume takes, distinct from ±FLT_MAX. */
extern "C" const float FMLInvalidValue = vdz::kInvalid;
