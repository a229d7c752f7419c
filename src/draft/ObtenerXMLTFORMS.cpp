#include "ObtenerXMLTFORMS.h"

#include "CodigoBarras.h"
#include "FormatoImpresion.h"

#include "common/ArchivoAtomico.h"
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "common/Texto1252.h"
#include "document/ConstantesPrograma.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"

#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace {

const QString kFinParrafo = QStringLiteral("</span></p>");

// The experience table prints the yearly value the experience check flagged (its number 1..5
// in column 18; the values stand in columns 2..6) with the emphasis class.
constexpr const char *kTablaExperiencia = "Stexperiencia";
constexpr int kColumnaMarca = 18;

// Marks of a row template's cells while it is read (private-use characters).
constexpr char16_t kMarcaCelda = 0xE000;

// Rows of a grid filled between two heartbeats of a long build.
constexpr int kFilasPorLatido = 100;

// Answers the replacement of one placeholder name, or nothing to leave it as it is. `resto` is
// the text right after the closing '#'; `consumido` tells how much of it the replacement takes.
using Resolutor = std::function<std::optional<QString>(const QString &nombre, QStringView resto, qsizetype &consumido)>;

bool NombreValido(QStringView nombre)
{
    if (nombre.isEmpty())
        return false;
    // '+' joins the two boxes of a Sí/No question.
    return std::all_of(nombre.begin(), nombre.end(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('+');
    });
}

struct Tramo {
    qsizetype inicio, fin;
    QString rejilla;
};

// One pass over the text: every span is replaced by its expansion and every "#name#" the
// resolver knows by its value. Nothing written is read again.
QString Sustituir(const QString &texto, const Resolutor &resolver, const std::vector<Tramo> &tramos = {},
                  const std::function<QString(const Tramo &)> &expandir = {})
{
    QString salida;
    salida.reserve(texto.size() + texto.size() / 2);
    size_t siguiente = 0;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const qsizetype limite = siguiente < tramos.size() ? tramos[siguiente].inicio : n;
        if (i == limite) {
            salida += expandir(tramos[siguiente]);
            i = tramos[siguiente].fin;
            ++siguiente;
            continue;
        }
        const qsizetype almohadilla = texto.indexOf(QLatin1Char('#'), i);
        if (almohadilla < 0 || almohadilla >= limite) {
            salida += QStringView(texto).mid(i, limite - i);
            i = limite;
            continue;
        }
        salida += QStringView(texto).mid(i, almohadilla - i);
        const qsizetype cierre = texto.indexOf(QLatin1Char('#'), almohadilla + 1);
        if (cierre < 0 || cierre >= limite) {
            salida += QLatin1Char('#');
            i = almohadilla + 1;
            continue;
        }
        const QString nombre = texto.mid(almohadilla + 1, cierre - almohadilla - 1);
        qsizetype consumido = 0;
        std::optional<QString> valor;
        if (NombreValido(nombre))
            valor = resolver(nombre, QStringView(texto).mid(cierre + 1, limite - cierre - 1), consumido);
        if (valor) {
            salida += *valor;
            i = cierre + 1 + consumido;
        } else {
            // Not a placeholder we fill: keep the first '#', the second may open one.
            salida += QLatin1Char('#');
            i = almohadilla + 1;
        }
    }
    return salida;
}

// A value as page text: escaped, and with the control characters XML cannot carry (a pasted
// form feed, say) printed as blanks, so that no typed value can make a page unreadable.
QString EscaparValor(const QString &texto)
{
    QString escapado = EscaparXML(texto);
    for (QChar &c : escapado)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return escapado;
}

QStringList LineasMemo(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lineas = t.split(QLatin1Char('\n'));
    if (lineas.size() > 1 && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// The value of a simple field, or nothing for fields that are not printed by name.
std::optional<QString> ValorCampo(const EstadoCampo &campo)
{
    const DefinicionCampo &d = *campo.definicion;
    switch (d.tipo) {
    case TipoCampo::Edicion: return EscaparValor(CampoImporte(d) ? FormatoImporte(campo.texto) : campo.texto);
    case TipoCampo::Lista:
    case TipoCampo::Etiqueta: return EscaparValor(campo.texto);
    case TipoCampo::Radio:
        return EscaparValor(campo.indice >= 0 && campo.indice < d.elementos.size() ? d.elementos[campo.indice]
                                                                                   : QString());
    case TipoCampo::Casilla: return TextoCasilla(campo.marcado);
    default: return std::nullopt;
    }
}

class Constructor {
public:
    // `documento`: the document's own names and their (escaped) values.
    Constructor(const FormModel &modelo, const std::function<void()> &latido, QHash<QString, QString> documento)
        : m_modelo(modelo), m_latido(latido), m_documento(std::move(documento))
    {
    }

    // Pages 1 to 3: every field and every grid.
    QString Pagina(const QString &plantilla) const
    {
        std::vector<Tramo> tramos;
        for (const EstadoCampo &campo : m_modelo.Campos())
            if (campo.definicion->tipo == TipoCampo::Tabla)
                AgregarTramo(plantilla, campo.definicion->nombre, tramos);
        return Rellenar(plantilla, tramos, /*soloEtiquetas=*/false, {});
    }

    // An annex page: labels and its own grid.
    QString PaginaAnexo(const QString &plantilla, const QString &rejilla) const
    {
        std::vector<Tramo> tramos;
        AgregarTramo(plantilla, rejilla, tramos);
        return Rellenar(plantilla, tramos, /*soloEtiquetas=*/true, {});
    }

private:
    static void AgregarTramo(const QString &plantilla, const QString &rejilla, std::vector<Tramo> &tramos)
    {
        const QString localizador = QLatin1Char('#') + rejilla + QStringLiteral("_1#");
        const qsizetype pos = plantilla.indexOf(localizador);
        if (pos < 0)
            return;
        const qsizetype inicio = LastPos(QStringLiteral("<tr>"), plantilla.left(pos)) - 1;
        const qsizetype cierre = plantilla.indexOf(QLatin1String("</tr>"), pos);
        if (inicio < 0 || cierre < 0)
            return;
        const Tramo nuevo{inicio, cierre + 5, rejilla};
        // A row template inside another one is left to the first (catalogue order).
        for (const Tramo &t : tramos)
            if (nuevo.inicio < t.fin && t.inicio < nuevo.fin)
                return;
        // Repeated as it is: it must open and close what it holds.
        ComprobarFragmento(plantilla.mid(nuevo.inicio, nuevo.fin - nuevo.inicio),
                           QStringLiteral("la fila de «%1» no es un elemento completo:").arg(rejilla));
        tramos.insert(std::upper_bound(tramos.begin(), tramos.end(), nuevo,
                                       [](const Tramo &a, const Tramo &b) { return a.inicio < b.inicio; }),
                      nuevo);
    }

    // `propios`: names that answer a fixed value first (a grid row's cells, a memo's line).
    QString Rellenar(const QString &texto, const std::vector<Tramo> &tramos, bool soloEtiquetas,
                     const QHash<QString, QString> &propios) const
    {
        const Resolutor resolver
            = [&](const QString &nombre, QStringView resto, qsizetype &consumido) -> std::optional<QString> {
            if (const auto it = propios.constFind(nombre); it != propios.cend())
                return *it;
            if (const auto it = m_documento.constFind(nombre); it != m_documento.cend())
                return *it;
            if (QString si, no; PartesPregunta(nombre, si, no)) {
                if (soloEtiquetas || !m_modelo.Existe(si) || !m_modelo.Existe(no))
                    return std::nullopt;
                return TextoPregunta(m_modelo.Campo(si).marcado, m_modelo.Campo(no).marcado);
            }
            if (!m_modelo.Existe(nombre))
                return std::nullopt;
            const EstadoCampo &campo = m_modelo.Campo(nombre);
            if (soloEtiquetas && campo.definicion->tipo != TipoCampo::Etiqueta)
                return std::nullopt;
            if (campo.definicion->tipo == TipoCampo::Memo)
                return Memo(texto, nombre, campo.texto, resto, consumido);
            return ValorCampo(campo);
        };
        return Sustituir(texto, resolver, tramos, [&](const Tramo &t) { return Filas(texto, t); });
    }

    // The first line fills the template's paragraph; every further line is a copy of it.
    std::optional<QString> Memo(const QString &pagina, const QString &nombre, const QString &valor, QStringView resto,
                                qsizetype &consumido) const
    {
        if (!resto.startsWith(kFinParrafo))
            return std::nullopt;
        consumido = kFinParrafo.size();
        const QString marcador = QLatin1Char('#') + nombre + QLatin1Char('#');
        const QStringList lineas = LineasMemo(valor);
        if (lineas.isEmpty())
            return QStringLiteral(" ") + kFinParrafo;
        QString r = QStringLiteral(" ") + EscaparValor(lineas[0]) + QStringLiteral(" ") + kFinParrafo;
        if (lineas.size() == 1)
            return r;
        const QString parrafo = ObtenerParrafoCampo(marcador, pagina);
        ComprobarFragmento(parrafo, QStringLiteral("el párrafo de «%1» no es un elemento completo:").arg(nombre));
        for (qsizetype i = 1; i < lineas.size(); ++i)
            r += Rellenar(parrafo, {}, false,
                          {{nombre, QStringLiteral(" ") + EscaparValor(lineas[i]) + QStringLiteral(" ")}});
        return r;
    }

    // An annex grid prints the annex's rows; any other grid every row it holds.
    QList<QStringList> FilasRejilla(const QString &rejilla) const
    {
        for (const Anexo a : kAnexos)
            if (rejilla == Definicion(a).rejilla)
                return FilasAnexo(m_modelo, a);
        return m_modelo.Celdas(rejilla);
    }

    // A row template as literal text and the cells it takes, in order.
    struct Segmento {
        QString literal;
        int columna = -1; // the cell that follows the literal, or -1
    };

    // Reads a row template once: the row's own placeholders become cell marks (characters
    // Windows-1252 cannot hold, so no value can fake one); every other placeholder is filled.
    std::vector<Segmento> Segmentar(const QString &fila, const QString &rejilla) const
    {
        QHash<QString, QString> marcas;
        const int columnas = m_modelo.Columnas(rejilla);
        for (int c = 0; c < columnas; ++c)
            marcas.insert(rejilla + QLatin1Char('_') + QString::number(c + 1),
                          QString(QChar(kMarcaCelda)) + QChar(char16_t(kMarcaCelda + 1 + c)));
        const QString marcada = Rellenar(fila, {}, false, marcas);
        std::vector<Segmento> segmentos(1);
        for (qsizetype i = 0; i < marcada.size(); ++i) {
            if (marcada[i] == QChar(kMarcaCelda) && i + 1 < marcada.size()) {
                segmentos.back().columna = marcada[i + 1].unicode() - kMarcaCelda - 1;
                segmentos.emplace_back();
                ++i;
            } else {
                segmentos.back().literal += marcada[i];
            }
        }
        return segmentos;
    }

    QString Filas(const QString &pagina, const Tramo &t) const
    {
        const QString plantilla = pagina.mid(t.inicio, t.fin - t.inicio);
        const bool experiencia = t.rejilla == QLatin1String(kTablaExperiencia);
        // Index 0: the plain row; 1..5: the experience row with that yearly value emphasised.
        std::array<std::optional<std::vector<Segmento>>, 6> variantes;
        const QList<QStringList> filas = FilasRejilla(t.rejilla);
        std::vector<char> importe(static_cast<size_t>(m_modelo.Columnas(t.rejilla)));
        for (size_t c = 0; c < importe.size(); ++c)
            importe[c] = ColumnaImporte(t.rejilla, static_cast<int>(c) + 1);
        QString salida;
        salida.reserve(filas.size() * (plantilla.size() + 16 * m_modelo.Columnas(t.rejilla)));
        int hechas = 0;
        for (const QStringList &fila : filas) {
            if (m_latido && ++hechas % kFilasPorLatido == 0)
                m_latido();
            const int k = experiencia ? MarcaAnual(fila) : 0;
            if (!variantes[k])
                variantes[k] = Segmentar(k ? ResaltarAnual(plantilla, k) : plantilla, t.rejilla);
            for (const Segmento &s : *variantes[k]) {
                salida += s.literal;
                if (s.columna >= 0) {
                    const bool esImporte = static_cast<size_t>(s.columna) < importe.size() && importe[s.columna];
                    salida += EscaparValor(esImporte ? FormatoImporte(fila.value(s.columna)) : fila.value(s.columna));
                }
            }
        }
        return salida;
    }

    static int MarcaAnual(const QStringList &celdas)
    {
        bool ok = false;
        const int k = celdas.value(kColumnaMarca).trimmed().toInt(&ok);
        return ok && k >= 1 && k <= 5 ? k : 0;
    }

    static QString ResaltarAnual(const QString &fila, int k)
    {
        const QString marcador = QStringLiteral("#%1_%2#").arg(QLatin1String(kTablaExperiencia)).arg(k + 2);
        QString copia = fila;
        copia.replace(QStringLiteral("<span class=\"texto7\" xml:space=\"preserve\">") + marcador,
                      QStringLiteral("<span class=\"texto15\" xml:space=\"preserve\">") + marcador);
        return copia;
    }

    const FormModel &m_modelo;
    const std::function<void()> &m_latido;
    const QHash<QString, QString> m_documento;
};

// The decrypted template as it is stored (Windows-1252).
QByteArray LeerPlantilla(const QString &carpeta, const QString &nombre)
{
    return TCrypto().Descifrar(LeerArchivo(carpeta + QStringLiteral("Plantillas/") + nombre));
}

} // namespace

QStringList NombresPlantillas()
{
    return {QStringLiteral("formulari_O_pag1.bd"), QStringLiteral("formulari_O_pag2.bd"),
            QStringLiteral("formulari_O_pag3.bd"), QStringLiteral("formulari_S_pag1.bd"),
            QStringLiteral("formulari_S_pag2.bd"), QStringLiteral("formulari_S_pag3.bd"),
            QStringLiteral("anexos_p.bd"),         QStringLiteral("anexos_a.bd"),
            QStringLiteral("anexos_m.bd")};
}

QString PlantillaQueFalta(const QString &carpeta)
{
    for (const QString &nombre : NombresPlantillas())
        if (!QFileInfo(carpeta + QStringLiteral("Plantillas/") + nombre).isFile())
            return nombre;
    return {};
}

void ComprobarPlantillas(const QString &carpeta)
{
    const QString falta = PlantillaQueFalta(carpeta);
    if (!falta.isEmpty())
        throw ErrorVelmoran(QStringLiteral("la plantilla '%1' no existe.").arg(falta));
}

PlantillasImpresion LeerPlantillasImpresion(const QString &carpeta, const QString &tipo)
{
    // NombresPlantillas: the works pages, the services pages, then the annexes.
    const QStringList nombres = NombresPlantillas();
    const qsizetype primeraPagina = tipo == QLatin1String("O") ? 0 : 3;
    PlantillasImpresion p;
    for (int i = 0; i < 3; ++i)
        p.paginas[i] = LeerPlantilla(carpeta, nombres[primeraPagina + i]);
    for (int i = 0; i < 3; ++i)
        p.anexos[i] = LeerPlantilla(carpeta, nombres[6 + i]);
    return p;
}

QString TextoCodigoBarras(const QString &codigoExpediente)
{
    return QString(VersionFormulario) + QLatin1Char('-') + codigoExpediente;
}

QString MotivoCodigoNoDibujable(const QString &codigoExpediente)
{
    if (codigoExpediente.isEmpty())
        return QStringLiteral("No hay número de expediente que imprimir en el código de barras.");
    const QString texto = TextoCodigoBarras(codigoExpediente);
    for (const QChar c : codigoExpediente)
        if (c.unicode() > 95)
            return QStringLiteral("El número de expediente «%1» no se puede imprimir en el código de barras: contiene "
                                  "el carácter «%2».")
                .arg(codigoExpediente, c);
    if (texto.size() > MaximoCaracteresCodigoBarras())
        return QStringLiteral("El número de expediente «%1» no se puede imprimir en el código de barras: tiene más de "
                              "%2 caracteres.")
            .arg(codigoExpediente)
            .arg(MaximoCaracteresCodigoBarras() - texto.size() + codigoExpediente.size());
    return {};
}

void ComprobarCodigoExpediente(const QString &codigoExpediente)
{
    const QString motivo = MotivoCodigoNoDibujable(codigoExpediente);
    if (!motivo.isEmpty())
        throw ErrorVelmoran(motivo);
}

bool CodigoExpedienteDibujable(const QString &codigoExpediente)
{
    return MotivoCodigoNoDibujable(codigoExpediente).isEmpty();
}

QString NumeroImprimible(const QString &codigoExpediente)
{
    QString texto;
    texto.reserve(codigoExpediente.size());
    for (const QChar c : codigoExpediente) {
        if (c.unicode() < 32 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            texto += u' ';
        else if (!Representable1252(QString(c)))
            texto += u'?';
        else
            texto += c;
    }
    return texto;
}

QString RotuloExpediente(ModoImpresion modo, const QString &codigoExpediente)
{
    switch (modo) {
    case ModoImpresion::Final: return QStringLiteral("Nº de expediente: ") + NumeroImprimible(codigoExpediente);
    case ModoImpresion::Ensayo: return QStringLiteral("Nº de ensayo: ") + NumeroImprimible(codigoExpediente);
    case ModoImpresion::Borrador: break;
    }
    return {};
}

QString TextoAceptacion(ModoImpresion modo, const QDateTime &aceptada)
{
    if (modo == ModoImpresion::Borrador || !aceptada.isValid())
        return {};
    const QDateTime local = aceptada.toLocalTime();
    return QStringLiteral("Aceptada por el %1 el %2 a las %3")
        .arg(modo == ModoImpresion::Ensayo ? QStringLiteral("servicio de ensayo") : QStringLiteral("servicio"),
             local.toString(QStringLiteral("dd/MM/yyyy")), local.toString(QStringLiteral("HH:mm")));
}

QStringList ExtraerTforms(const QString &textoPagina)
{
    QString texto = textoPagina;
    if (texto.contains(QLatin1String(kDeclaracion1252)))
        texto.remove(QLatin1String(kDeclaracion1252));
    QXmlStreamReader lector(texto);
    QStringList tforms;
    qint64 inicio = -1;
    int profundidad = 0;
    bool raizTforms = false;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++profundidad;
            if (profundidad == 1)
                raizTforms = lector.name() == QLatin1String("tforms");
            else if (profundidad == 2 && raizTforms && lector.name() == QLatin1String("tform"))
                // The offset after the start tag is exact; the one before it may not be.
                inicio = texto.lastIndexOf(QLatin1String("<tform"), lector.characterOffset() - 1);
        } else if (token == QXmlStreamReader::EndElement) {
            if (profundidad == 2 && inicio >= 0) {
                tforms << texto.mid(inicio, lector.characterOffset() - inicio);
                inicio = -1;
            }
            --profundidad;
        }
    }
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("Error al abrir el XML del proceso: ") + lector.errorString());
    if (tforms.isEmpty())
        tforms << texto;
    return tforms;
}

qsizetype LastPos(const QString &sub, const QString &texto)
{
    if (sub.isEmpty())
        return 0;
    return texto.lastIndexOf(sub) + 1;
}

QString ObtenerParrafoCampo(const QString &marcador, const QString &pagina)
{
    const qsizetype pos = pagina.indexOf(marcador);
    if (pos < 0)
        return {};
    const qsizetype inicio = pagina.lastIndexOf(QLatin1String("<p "), pos);
    if (inicio < 0)
        return {};
    const qsizetype fin = pagina.indexOf(QLatin1String("</p>"), inicio);
    if (fin < 0)
        return {};
    return pagina.mid(inicio, fin + 4 - inicio);
}

QString AsignarImagenCodBarra(const QString &pagina, const QString &nombre, const QByteArray &jpeg)
{
    const QString etiqueta = nombre + QStringLiteral("</name>");
    const qsizetype inicio = pagina.indexOf(etiqueta);
    if (inicio < 0)
        return pagina;
    const qsizetype fin = pagina.indexOf(QLatin1String("</content>"), inicio + etiqueta.size());
    if (fin < 0)
        return pagina;
    return pagina.left(inicio) + etiqueta + QStringLiteral("\r\n<content>") + QString::fromLatin1(StreamABase64(jpeg))
        + pagina.mid(fin);
}

TXMLTFORMS ObtenerXMLTFORMS(const FormModel &modelo, const PlantillasImpresion &plantillas, ModoImpresion modo,
                            const QString &codigoExpediente, const std::function<void()> &latido,
                            const QDateTime &aceptada)
{
    const bool borrador = modo == ModoImpresion::Borrador;
    // Each template is checked once, as read: filled with escaped values and rows that are whole
    // elements, its pages stay well-formed and are not parsed again.
    std::array<QStringList, 3> paginas;
    for (int i = 0; i < 3; ++i)
        paginas[i] = ExtraerTforms(De1252(plantillas.paginas[i]));
    QString &primera = paginas[0].front();
    primera.replace(QStringLiteral(".texto0{white-space:pre;}"),
                    QStringLiteral(".texto0{white-space:pre;}\r\n"
                                   ".textomio1{white-space:pre;font-family:Arial;font-size:9pt;}"));
    // "Copia para imprimir" belongs to the real submission's copy only.
    if (modo != ModoImpresion::Final)
        primera.replace(QStringLiteral(".buttonimprimir{"), QStringLiteral(".buttonimprimir{display:none;"));

    const Constructor constructor(
        modelo, latido,
        {{QStringLiteral("rotuloexpediente"), EscaparValor(RotuloExpediente(modo, codigoExpediente))},
         {QStringLiteral("fechaaceptacion"), EscaparValor(TextoAceptacion(modo, aceptada))}});
    for (QStringList &tforms : paginas)
        for (QString &p : tforms) {
            p = constructor.Pagina(p);
            if (latido)
                latido();
        }

    TXMLTFORMS documento;
    for (int i = 0; i < 3; ++i)
        for (qsizetype k = 0; k < paginas[i].size(); ++k) {
            if (i == 0 && k == 0 && !borrador && CodigoExpedienteDibujable(codigoExpediente))
                // The picture goes in by a plain text edit: this page is read again as any other text.
                documento.AgregarDocumento(
                    AsignarImagenCodBarra(paginas[0][0], QStringLiteral("codigobarras.jpg"),
                                          CodigoBarrasJPEG(TextoCodigoBarras(codigoExpediente))));
            else
                documento.AgregarDocumento(TDocumento::Comprobado(A1252(paginas[i][k])));
        }
    // The annex templates are in the order of kAnexos.
    for (size_t i = 0; i < std::size(kAnexos); ++i) {
        const Anexo anexo = kAnexos[i];
        if (FilasAnexo(modelo, anexo).isEmpty())
            continue;
        if (latido)
            latido();
        for (const QString &tform : ExtraerTforms(De1252(plantillas.anexos[i]))) {
            const QString pagina = constructor.PaginaAnexo(tform, Definicion(anexo).rejilla);
            documento.AgregarDocumento(TDocumento::Comprobado(A1252(pagina)));
        }
    }
    return documento;
}
