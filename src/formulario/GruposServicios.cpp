/*
 * Tells whether a group and subgroup pair is in the fixed table of pairs that a services
 * application does not admit.
 */
#include "GruposServicios.h"

namespace {

// A subgroup "*" stands for every subgroup (a digit) of the group.
struct ParRetirado {
    const char *grupo;
    const char *subgrupo;
};

constexpr ParRetirado kRetirados[] = {
    {"L", "2"}, {"L", "4"}, {"M", "3"}, {"M", "7"}, {"M", "8"}, {"N", "*"}, {"O", "5"}, {"O", "7"}, {"P", "4"},
    {"P", "6"}, {"Q", "3"}, {"Q", "4"}, {"R", "3"}, {"R", "4"}, {"R", "7"}, {"R", "8"}, {"S", "*"}, {"U", "2"},
    {"U", "3"}, {"U", "5"}, {"U", "6"}, {"U", "7"}, {"V", "1"}, {"V", "2"}, {"V", "6"}, {"V", "7"}, {"V", "8"},
};

} // namespace

// Two empty strings never match. "*" matches any single-digit subgroup: ("N", "5") is refused,
// while ("N", "") and ("N", "10") pass.
bool ParNoAdmitidoServicios(const QString &grupo, const QString &subgrupo)
{
    if (grupo.isEmpty() && subgrupo.isEmpty())
        return false;
    for (const ParRetirado &p : kRetirados)
        if (grupo == QLatin1String(p.grupo)
            && (subgrupo == QLatin1String(p.subgrupo)
                || (p.subgrupo[0] == '*' && subgrupo.size() == 1 && subgrupo[0].isDigit())))
            return true;
    return false;
}
