/* Compiled for a 32-bit target (syntax only): the header's static
 * assertions then check the interface's 32-bit record layouts. */
#include "vadizada.h"

#if UINTPTR_MAX != 0xFFFFFFFFu
#error "this file is meant for a 32-bit target"
#endif
