/*
 * Answers each password rule for a whole text by building a RatedPassword from it, so one-shot
 * checks and live entry rate text the same way.
 */
#include "exchange/passwords/password_rules.h"

#include "exchange/passwords/rated_password.h"

namespace Program {

bool PasswordMeetsRequirements(std::string_view text) { return RatedPassword(text).MeetsRequirements(); }

int CalculatePasswordStrength(std::string_view text) { return RatedPassword(text).Strength(); }

bool HasObviouslyWeakPasswordPattern(std::string_view text) { return RatedPassword(text).HasObviousPattern(); }

}  // namespace Program
