/*
 * Parses INI text into ordered sections of ordered key-value pairs. Section and key names are
 * matched after trimming and case folding. Analizar fills the sections and an index from folded
 * name to position, and every query goes through Buscar. A duplicate name keeps its first
 * occurrence, and a missing section or key answers the caller's default.
 */
#include "LectorIni.h"
#include "ArchivoAtomico.h"
#include "Texto1252.h"

#include <limits>

namespace {

// With this, "[Datos]" and "[ datos ]" find the same section.
QString Plegar(const QString &nombre) { return nombre.trimmed().toCaseFolded(); }

// Strips one pair of matching quotes, double or single. 'abc' gives abc, while a mismatched pair
// or a lone quote is kept.
QString SinComillas(const QString &valor)
{
    if (valor.size() >= 2) {
        const QChar primera = valor.front();
        if ((primera == QLatin1Char('"') || primera == QLatin1Char('\'')) && valor.back() == primera)
            return valor.mid(1, valor.size() - 2);
    }
    return valor;
}

} // namespace

LectorIni::LectorIni(const QString &ruta) : m_ruta(ruta) { }

LectorIni::LectorIni(const QByteArray &contenido, const QString &ruta) : m_ruta(ruta)
{
    // A UTF-8 byte-order mark selects UTF-8 and is dropped; any other content is decoded as
    // Windows-1252.
    static const QByteArray marcaUtf8("\xEF\xBB\xBF");
    if (contenido.startsWith(marcaUtf8))
        Analizar(QString::fromUtf8(contenido.mid(marcaUtf8.size())));
    else
        Analizar(De1252(contenido));
}

std::unique_ptr<LectorIni> LectorIni::DesdeArchivo(const QString &ruta)
{
    return std::make_unique<LectorIni>(LeerArchivo(ruta), ruta);
}

void LectorIni::Analizar(const QString &texto)
{
    Seccion *actual = nullptr; // nullptr before the first section and inside a repeated one
    qsizetype inicio = 0;
    // The <= reads the text after the last line break as a final line. Both '\r' and '\n' end a
    // line, and the empty line between them is skipped.
    while (inicio <= texto.size()) {
        qsizetype fin = inicio;
        while (fin < texto.size() && texto.at(fin) != QLatin1Char('\n') && texto.at(fin) != QLatin1Char('\r'))
            ++fin;
        const QString linea = texto.mid(inicio, fin - inicio).trimmed();
        inicio = fin + 1;
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype cierre = linea.lastIndexOf(QLatin1Char(']'));
        // A header needs a leading '[' and a ']' after it, and text past the last ']' is ignored.
        // A '[' line without ']' is treated as a key line.
        if (linea.startsWith(QLatin1Char('[')) && cierre > 0) {
            const QString nombre = linea.mid(1, cierre - 1).trimmed();
            const QString plegado = Plegar(nombre);
            if (m_indice.contains(plegado)) {
                actual = nullptr; // the first section of that name wins
            } else {
                m_indice.insert(plegado, m_secciones.size());
                m_secciones.push_back(Seccion{nombre, {}, {}});
                actual = &m_secciones.back();
            }
            continue;
        }
        if (actual == nullptr)
            continue;
        // The first '=' splits the line, so a value may itself contain '='. A line with no '=', or
        // with an empty key, is ignored.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString clave = linea.left(igual).trimmed();
        const QString plegada = Plegar(clave);
        if (clave.isEmpty() || actual->indice.contains(plegada))
            continue; // the first key of that name wins
        actual->indice.insert(plegada, actual->entradas.size());
        // The value is trimmed before its quotes are stripped, so spaces inside quotes stay: a
        // value of " a " keeps both spaces.
        actual->entradas.append({clave, SinComillas(linea.mid(igual + 1).trimmed())});
    }
}

const LectorIni::Seccion *LectorIni::Buscar(const QString &seccion) const
{
    const auto it = m_indice.constFind(Plegar(seccion));
    return it == m_indice.cend() ? nullptr : &m_secciones[it.value()];
}

QStringList LectorIni::Secciones() const
{
    QStringList nombres;
    for (const Seccion &s : m_secciones)
        nombres.append(s.nombre);
    return nombres;
}

bool LectorIni::ExisteSeccion(const QString &seccion) const { return Buscar(seccion) != nullptr; }

QStringList LectorIni::Claves(const QString &seccion) const
{
    QStringList claves;
    if (const Seccion *s = Buscar(seccion))
        for (const auto &[clave, valor] : s->entradas)
            claves.append(clave);
    return claves;
}

bool LectorIni::ExisteClave(const QString &seccion, const QString &clave) const
{
    const Seccion *s = Buscar(seccion);
    return s && s->indice.contains(Plegar(clave));
}

QString LectorIni::Valor(const QString &seccion, const QString &clave, const QString &porDefecto) const
{
    const Seccion *s = Buscar(seccion);
    if (!s)
        return porDefecto;
    const auto it = s->indice.constFind(Plegar(clave));
    return it == s->indice.cend() ? porDefecto : s->entradas.at(it.value()).second;
}

int LectorIni::LeerEntero(const QString &seccion, const QString &clave, int porDefecto) const
{
    // An absent key gives an empty text, which toLongLong rejects, so the default comes back.
    QString texto = Valor(seccion, clave);
    int base = 10;
    bool negativo = false;
    if (texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+'))) {
        negativo = texto.front() == QLatin1Char('-');
        texto.remove(0, 1);
    }
    // The hexadecimal mark comes after the optional sign: "-$1F" gives -31.
    if (texto.startsWith(QLatin1Char('$'))) {
        base = 16;
        texto.remove(0, 1);
    } else if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        texto.remove(0, 2);
    }
    // Only digits of the base: no sign, space or prefix may follow.
    for (const QChar c : texto)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return porDefecto;
    bool bien = false;
    // Parsing as 64-bit lets the range check below catch a value just past int instead of wrapping
    // it.
    const qlonglong numero = texto.toLongLong(&bien, base);
    if (!bien)
        return porDefecto;
    const qlonglong conSigno = negativo ? -numero : numero;
    // The sign is applied before the check, so -2147483648 is accepted while 2147483648 gives the
    // default.
    if (conSigno < std::numeric_limits<int>::min() || conSigno > std::numeric_limits<int>::max())
        return porDefecto;
    return static_cast<int>(conSigno);
}

QList<std::pair<QString, QString>> LectorIni::ValoresSeccion(const QString &seccion) const
{
    const Seccion *s = Buscar(seccion);
    return s ? s->entradas : QList<std::pair<QString, QString>>{};
}
