/* The public headers compile as C, and the pointer-free records keep the
 * layout the renderers read. */
#include <stddef.h>

#include "voridedeze.h"
#include "voridedeze_plugin.h"

_Static_assert(offsetof(FmlOpHead, color) == 20, "colour at byte 20");
_Static_assert(offsetof(FmlOpHead, thickness) == 24, "thickness at byte 24");
_Static_assert(offsetof(FmlOpHead, style) == 28, "style at byte 28");
_Static_assert(sizeof(FmlOpLiteralNumber) == 36, "literal number record of 36 bytes");
_Static_assert(sizeof(FmlAttributes) == 12, "attributes are three words");

int voridedeze_header_compiles_as_c(void)
{
    FmlOpArg arg = {0};
    arg.value.number = 1.0f;
    return fml_ctx_op_code_push(NULL, FML_OP_PUSH_NUMBER, &arg);
}
