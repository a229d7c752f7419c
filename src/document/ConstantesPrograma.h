#pragma once
// Program constants written into every application file and sent with every submission.
#include <QLatin1StringView>

// Form version of this program: day, month and year as two, two and four digits.
inline constexpr QLatin1StringView VersionFormulario{"02_10_2019"};
// The program's short name; a stored file whose versionproy does not begin with it is foreign.
inline constexpr QLatin1StringView NombreAplicacion{"velmoran"};
