#include "FloatEnvironment.h"

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace ostavel {

namespace {
#if defined(__x86_64__) || defined(__i386__)
// All exceptions masked, 64-bit precision, round to nearest.
constexpr fpu_control_t StandardControlWord = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM |
                                              _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM |
                                              _FPU_MASK_UM | _FPU_MASK_PM;
constexpr fpu_control_t ControlMask = 0x0F3F; // precision, rounding and exception masks
#endif
} // namespace

void InitFloatEnvironment() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t cw = StandardControlWord;
    _FPU_SETCW(cw);
#endif
}

bool FloatEnvironmentIsStandard() {
    if (std::fegetround() != FE_TONEAREST)
        return false;
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t cw;
    _FPU_GETCW(cw);
    if ((cw & ControlMask) != (StandardControlWord & ControlMask))
        return false;
#endif
    return true;
}

} // namespace ostavel
