#pragma once
// The official lists of provinces and municipalities behind the town picker, without widgets.
// Installation data: provincias.bd and municipios.bd (encrypted Windows-1252 text, a heading line,
// then "code,name" and "province,municipality,name"; a name is everything after the last
// separating comma, so "Coruña, A" keeps its comma). They are decrypted in memory, never as a
// plain copy on disk, and read once when first needed.
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

inline constexpr int kMaxProvincia = 53; // province codes run from 1 to 53
inline constexpr char kNoConsta[] = "no consta";
inline constexpr char kCodigoNoConsta[] = "000";

struct ProvinciaPoblacion {
    QString codigo, nombre;
};

struct MunicipioPoblacion {
    QString provincia, codigo, nombre;
};

class DatosPoblaciones {
public:
    // Reads the plain texts. Raises ErrorVelmoran "Error al cargar datos de población: <reason>"
    // for a line without its fields, a province code that is not a number from 1 to 53, or no
    // province at all.
    static DatosPoblaciones Leer(const QByteArray &provincias, const QByteArray &municipios);
    // The lists of the installation data in use, loaded on the first call (again when the
    // installation folder changed). Raises as Leer, also when a file cannot be read or decrypted;
    // a later call tries again.
    static const DatosPoblaciones &Instalados();

    // The provinces in file order.
    const QList<ProvinciaPoblacion> &Provincias() const { return m_provincias; }
    // The position in Provincias() of the province with the code (any number of leading zeros),
    // or -1.
    int IndiceProvincia(const QString &codigo) const;
    // The list the picker shows for the province: "no consta" with code 000 first, then its
    // municipalities (a "no consta" of the file left out) in Spanish alphabetical order without
    // regard to case. Empty for a code without a province.
    QList<MunicipioPoblacion> Lista(const QString &codigo) const;

private:
    QList<ProvinciaPoblacion> m_provincias;
    std::array<QList<MunicipioPoblacion>, kMaxProvincia + 1> m_municipios; // by numeric code
};

// The incremental search: the first row from row 1 on (row 0 is "no consta") whose name begins
// with `texto` without regard to case; 0 for an empty text; -1 when none does.
int BuscarMunicipio(const QList<MunicipioPoblacion> &lista, const QString &texto);
