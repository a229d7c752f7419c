/*
 * Holds the fixed tables that tie the document's element names to the editor's fields, with the
 * class of each value and, for grids, the column each element goes to and the rule for which rows
 * count as used. Each table is a function-local static built on the first call and returned by
 * reference, so pointers into it, such as those from BuscarEscalar, stay valid. The helpers read
 * digit-only integers, place year or code columns into a block of slots, and split a machine
 * description into its codes.
 */
#include "MapeoComun.h"

namespace mapeo {

namespace {
// Short names for the value classes, used only to keep the table rows on one line.
constexpr Clase T = Clase::Texto, F = Clase::Fecha, I = Clase::Importe, K = Clase::Marca, M = Clase::Memo;
} // namespace

// Each row gives an element name, its E field and a Spanish caption.
const std::vector<FilaPatrimonio> &FilasPatrimonio()
{
    static const std::vector<FilaPatrimonio> tabla{
        {"capsus", "Ecapsus", "Capital"},
        {"primemi", "Eprimemi", "Prima de emisión"},
        {"resre", "Eresre", "Reservas"},
        {"res", "Eres", "(Acciones y participaciones en patrimonio propias)"},
        {"reejer", "Ereejer", "Resultados de ejercicios anteriores"},
        {"pergan", "Epergan", "Otras aportaciones de socios"},
        {"divacuen", "Edivacuen", "Resultado de ejercicio"},
        {"accprop", "Eaccprop", "(Dividendo a cuenta)"},
        {"otrosinstrumentos", "Eotrosinstrumentos", "Otros instrumentos de patrimonio neto"},
        {"fondospropios", "Efondospropios", "Fondos propios"},
        {"ajustescambio", "Eajustescambio", "Ajustes por cambio de valor"},
        {"subvenciones", "Esubvenciones", "Subvenciones, donaciones y legados recibidos"},
    };
    return tabla;
}

const std::vector<Escalar> &Escalares()
{
    static const std::vector<Escalar> tabla{
        {"codtipo", "Etiposol", T},
        {"nombre", "Enombre", T},
        {"domicilio", "Edomicilio", T},
        {"cp", "Ecp", T},
        {"poblacion", "Epoblacion", T},
        {"telf", "Etelf", T},
        {"movil", "Emovil", T},
        {"correoe", "Ecorreoe", T},
        {"nif", "Eanif", T},
        {"ncomercial", "Encomercial", T},
        {"pais", "Eapais", T},
        {"registro", "Eregistro", T, true},
        {"regpob", "Eregpob", T, true},
        {"tomo", "Etomo", T, true},
        {"sec", "Esec", T, true},
        {"libro", "Elibro", T, true},
        {"hoja", "Ehoja", T, true},
        {"folio", "Efolio", T, true},
        {"inscripcion", "Efechains", F, true},
        {"csocial", "Ecasocial", I, true},
        {"reservas", "Ereservas", I, true},
        {"indicual", "Mindicual", M},
        {"provincia", "Eprovincia", T},
        {"repnom", "Erepresentante", T},
        {"repnif", "Erepnif", T},
        {"repcal", "Erepcal", T},
        {"firma", "Efirma", T},
        {"lugar", "Elugar", T},
        {"fecha", "Efecha", F},
        {"dni", "Ccopidni", K},
        {"cescritura", "Cescritura", K},
        {"art20", "Cart20", K},
        {"fart20", "Efart20", F},
        {"ley53", "Cley53", K},
        {"crecip", "Ccrecip", K},
        {"represen", "Crepresen", K},
        {"apoder", "Capoder", K},
        {"cseguro", "Ccseguro", K},
        {"certif", "Ccertificaciones", K},
        {"faeat", "efaeat", F},
        {"fss", "efss", F},
        {"fconshda", "Efconshda", F},
        {"fccaa", "Efccaa", F},
        {"is1", "Eis1", T},
        {"ip1", "Eip1", T},
        {"ip2", "Eip2", T},
        {"ip3", "Eip3", T},
        {"rnominal", "Crnominal", K},
        {"buenaej", "Ccerobras", K},
        {"dnis", "Cdnifirmantes", K},
        {"opter", "Ccopiater", K},
        {"declar", "Ccopiadeclar", K},
        {"autoriz", "Ccopiaautor", K},
        {"cert2", "Ccertmed", K},
        {"otrosdoc", "Cotros", K},
        {"rindustrial", "Crindustrial", K},
        {"hojas", "Etranumhojas", T},
        {"ahojas", "Easinumhojas", T},
        {"mhojas", "Emaqnumhojas", T},
        {"objsocial", "Mobjsocial", M},
        {"origen", "Morigen", M},
        {"importecobertura", "Eimportecobertura", I},
        {"obs", "M6obs", M},
    };
    return tabla;
}

// A linear search in table order; the first equal element wins, and nullptr means the name has no
// scalar mapping.
const Escalar *BuscarEscalar(const QString &elemento)
{
    for (const Escalar &e : Escalares())
        if (elemento == QLatin1String(e.elemento))
            return &e;
    return nullptr;
}

const std::vector<Tabla> &Tablas()
{
    // Column lists follow no fixed order and may skip columns: padmin maps columns 1, 2 and then
    // 0, and apoderado leaves column 2 unmapped. The last three grids also name a field
    // (Etranumhojas, Easinumhojas, Emaqnumhojas) that Escalares maps from hojas, ahojas and
    // mhojas.
    static const std::vector<Tabla> tabla{
        {"capital", "Scapital", FilaUsada::PrimeraColumna, {{0, "nombre", T}, {1, "nif", T}, {2, "porcentaje", I}}},
        {"escritura", "Sescrituras", FilaUsada::PrimeraColumna, {{0, "deescri", T}, {1, "feescri", F}}},
        {"administra",
         "Scadmin",
         FilaUsada::PrimeraColumna,
         {{0, "apellidos", T}, {1, "nombre", T}, {2, "cargo", T}, {3, "nif", T}}},
        {"apoderado",
         "Sapoderados",
         FilaUsada::PrimeraColumna,
         {{0, "apellidos", T}, {1, "nombre", T}, {3, "nif", T}, {4, "fescrit", F}}},
        {"direccion",
         "Sdireccion",
         FilaUsada::PrimeraColumna,
         {{0, "apellidos", T}, {1, "nombre", T}, {2, "cargo", T}, {3, "nif", T}}},
        {"padmin",
         "Spadmin",
         FilaUsada::AlgunaColumna,
         {{1, "categoria", T}, {2, "empleados", T}, {0, "grupocotizacion", T}}},
        {"personal_anexo",
         "grid_personal",
         FilaUsada::AlgunaCelda,
         {{0, "tipo", T},
          {1, "ipf", T},
          {2, "naf", T},
          {3, "apellidos", T},
          {4, "nombre", T},
          {5, "gc", T},
          {6, "o", T},
          {7, "ocupacion", T},
          {8, "codigoocupacion", T},
          {9, "experiencia", T},
          {10, "titulacion", T}},
         "Etranumhojas"},
        {"astecni",
         "grid_asistencia",
         FilaUsada::AlgunaCelda,
         {{0, "denomina", T}, {1, "especializa", T}, {2, "fecha", F}, {3, "contrato", T}},
         "Easinumhojas"},
        {"maquinaria_anexo",
         "grid_maquinaria",
         FilaUsada::AlgunaCelda,
         {{0, "id", T},
          {1, "grupo", T},
          {2, "subgrupo", T},
          {3, "unidades", T},
          {4, "modalidad", T},
          {5, "descripcion", T},
          {6, "fabricacion", T},
          {7, "adquisicion", T},
          {8, "precio", T},
          {9, "valor", T}},
         "Emaqnumhojas"},
    };
    return tabla;
}

std::optional<int> Entero(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    // One leading sign is allowed; a sign alone, spaces or any other character give nullopt.
    // Example: "+12" gives 12, while "-" and "1 2" give nothing.
    qsizetype i = (texto[0] == QLatin1Char('-') || texto[0] == QLatin1Char('+')) ? 1 : 0;
    if (i == texto.size())
        return std::nullopt;
    for (qsizetype j = i; j < texto.size(); ++j)
        if (texto[j] < QLatin1Char('0') || texto[j] > QLatin1Char('9'))
            return std::nullopt;
    // The digit check passes texts too long for an int; toInt's ok flag refuses those, so
    // "99999999999" gives nothing.
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

std::vector<int> RanurasPorAnyo(const QStringList &anyos, Ranuras r)
{
    const int n = static_cast<int>(anyos.size());
    // The fallback places the columns in consecutive slots from r.primera, whatever their years.
    std::vector<int> posicion(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        posicion[static_cast<size_t>(i)] = r.primera + i;
    std::vector<int> valores;
    for (const QString &a : anyos) {
        const std::optional<int> v = Entero(a);
        // Any text that is not an integer, or any year not above the one before it, falls back to
        // the consecutive placement.
        if (!v)
            return posicion;
        if (!valores.empty() && *v <= valores.back())
            return posicion;
        valores.push_back(*v);
    }
    // n == 0 returns before valores.back() would read an empty vector; consecutive years such as
    // 2019, 2020, 2021 need no gaps.
    if (n == 0 || valores.back() - valores.front() + 1 == n)
        return posicion; // no gap
    if (valores.back() - valores.front() >= r.cuantas())
        return posicion; // wider than the block: keep the documented placement
    // Each year goes to r.primera plus its distance from the first year. Example: primera 3 and
    // years 2019 and 2021, with r.cuantas() above 2, give slots 3 and 5, leaving slot 4 free.
    std::vector<int> ranuras(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ranuras[static_cast<size_t>(i)] = r.primera + (valores[static_cast<size_t>(i)] - valores.front());
    return ranuras;
}

// Codes are taken as slot numbers themselves. Example: with primera 1 and ultima 5, codes "2" and
// "4" give slots 2 and 4, while "4", "2" gives 1, 2 and a lone "7" gives 1.
std::vector<int> RanurasPorCodigo(const QStringList &codigos, Ranuras r)
{
    const int n = static_cast<int>(codigos.size());
    std::vector<int> posicion(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        posicion[static_cast<size_t>(i)] = r.primera + i;
    std::vector<int> ranuras;
    for (const QString &c : codigos) {
        const std::optional<int> v = Entero(c);
        if (!v || *v < r.primera || *v > r.ultima || (!ranuras.empty() && *v <= ranuras.back()))
            return posicion;
        ranuras.push_back(*v);
    }
    return ranuras;
}

// Splits at the first two dots; everything after the second stays in the third part, dots
// included. Example: "01.02.Grúa" gives "01", "02" and "Grúa", while "1.02.x" and "-1.02.x" give
// nothing, since tipo and subtipo must be two characters and tipo not "-1".
std::optional<CodigosMaquina> PartirMaquina(const QString &descripcion)
{
    const qsizetype p1 = descripcion.indexOf(QLatin1Char('.'));
    if (p1 < 0)
        return std::nullopt;
    const qsizetype p2 = descripcion.indexOf(QLatin1Char('.'), p1 + 1);
    if (p2 < 0)
        return std::nullopt;
    CodigosMaquina c{descripcion.left(p1), descripcion.mid(p1 + 1, p2 - p1 - 1), descripcion.mid(p2 + 1)};
    if (c.tipo.size() != 2 || c.subtipo.size() != 2 || c.tipo == QLatin1String("-1"))
        return std::nullopt;
    return c;
}

} // namespace mapeo
