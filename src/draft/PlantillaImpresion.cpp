#include "PlantillaImpresion.h"

#include "DocumentoImpresion.h"

#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/Texto1252.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionServicios.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Series members sharing a row are set out in rows of at most this many values.
constexpr int kValoresPorFila = 6;

bool OcultoEnServicios(const QString &nombre)
{
    for (const MovimientoServicios &m : MovimientosServicios())
        if (m.ocultar && nombre == QLatin1String(m.campo))
            return true;
    return false;
}

QString Raiz(QString nombre)
{
    nombre.remove(QRegularExpression(QStringLiteral("[0-9]")));
    return nombre;
}

bool Impreso(const DefinicionCampo &d)
{
    switch (d.tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
    case TipoCampo::Casilla:
    case TipoCampo::Lista:
    case TipoCampo::Radio:
    case TipoCampo::Tabla: return d.tieneControl();
    default: return false;
    }
}

QString Valor(const QString &nombre)
{
    return QStringLiteral("<span class=\"texto7\" xml:space=\"preserve\">#%1#</span>").arg(nombre);
}

QString TablaRejilla(const DefinicionCampo &d)
{
    // The caption heads the table unless its first column already says it.
    QString t = d.elementos.value(0) == d.rotulo
        ? QString()
        : QStringLiteral("<p class=\"subtitulo\">%1</p>\n").arg(EscaparXML(d.rotulo));
    t += QStringLiteral("<table class=\"rejilla\">\n<thead><tr>");
    QString fila = QStringLiteral("<tr>");
    for (qsizetype c = 0; c < d.elementos.size(); ++c) {
        // Untitled columns after the first are working columns of the editor.
        if (c > 0 && d.elementos[c].isEmpty())
            continue;
        t += QStringLiteral("<th>%1</th>").arg(EscaparXML(d.elementos[c]));
        fila += QStringLiteral("<td>%1</td>").arg(Valor(QStringLiteral("%1_%2").arg(d.nombre).arg(c + 1)));
    }
    return t + QStringLiteral("</tr></thead>\n<tbody>\n") + fila + QStringLiteral("</tr>\n</tbody>\n</table>\n");
}

struct Grupo {
    QString rotulo;
    TipoCampo tipo;
    QStringList nombres;
};

QString TablaCampos(const QList<Grupo> &grupos)
{
    if (grupos.isEmpty())
        return {};
    int columnas = 1;
    for (const Grupo &g : grupos)
        columnas = std::max(columnas, static_cast<int>(std::min<qsizetype>(g.nombres.size(), kValoresPorFila)));
    QString t = QStringLiteral("<table class=\"datos\">\n");
    for (const Grupo &g : grupos) {
        for (qsizetype desde = 0; desde < g.nombres.size(); desde += kValoresPorFila) {
            const QStringList trozo = g.nombres.mid(desde, kValoresPorFila);
            t += QStringLiteral("<tr><td class=\"rotulo\" width=\"38%\">%1</td>")
                     .arg(desde == 0 ? EscaparXML(g.rotulo) : QString());
            for (qsizetype i = 0; i < trozo.size(); ++i) {
                const bool ultimo = i == trozo.size() - 1;
                const int span = ultimo ? columnas - static_cast<int>(trozo.size()) + 1 : 1;
                const QString abre
                    = span > 1 ? QStringLiteral("<td colspan=\"%1\">").arg(span) : QStringLiteral("<td>");
                if (g.tipo == TipoCampo::Memo)
                    t += abre + QStringLiteral("<p class=\"memo\">") + Valor(trozo[i]) + QStringLiteral("</p></td>");
                else
                    t += abre + Valor(trozo[i]) + QStringLiteral("</td>");
            }
            t += QStringLiteral("</tr>\n");
        }
    }
    return t + QStringLiteral("</table>\n");
}

QString Campos(int pagina, const QSet<QString> &excepto, const QString &tipo)
{
    QString salida;
    QList<Grupo> grupos;
    for (const DefinicionCampo &d : CatalogoCampos()) {
        if (d.pagina != pagina || !Impreso(d) || excepto.contains(d.nombre))
            continue;
        if (tipo == QLatin1String("S") && OcultoEnServicios(d.nombre))
            continue;
        if (d.tipo == TipoCampo::Tabla) {
            salida += TablaCampos(grupos);
            grupos.clear();
            salida += TablaRejilla(d);
            continue;
        }
        // Members of one numbered series (same caption, same name but for its digits) share a row.
        const bool serie = !grupos.isEmpty() && grupos.last().rotulo == d.rotulo && grupos.last().tipo == d.tipo
            && d.tipo != TipoCampo::Memo && !d.rotulo.isEmpty() && Raiz(grupos.last().nombres.last()) == Raiz(d.nombre);
        if (serie)
            grupos.last().nombres << d.nombre;
        else
            grupos.append({d.rotulo.isEmpty() ? d.nombre : d.rotulo, d.tipo, {d.nombre}});
    }
    return salida + TablaCampos(grupos);
}

int Linea(const QString &texto, qsizetype pos)
{
    return static_cast<int>(QStringView(texto).left(pos).count(QLatin1Char('\n'))) + 1;
}

} // namespace

QByteArray ConstruirPlantillaImpresion(const QByteArray &fuenteUtf8, const QString &tipo)
{
    QString texto = QString::fromUtf8(fuenteUtf8);
    texto.remove(QRegularExpression(QStringLiteral(R"(^\s*<\?xml[^>]*\?>\s*)")));

    static const QRegularExpression si(QStringLiteral(R"re(<si tipo="([^"]*)">(.*?)</si>)re"),
                                       QRegularExpression::DotMatchesEverythingOption);
    for (auto m = si.match(texto); m.hasMatch(); m = si.match(texto, m.capturedStart())) {
        const QString t = m.captured(1);
        if (t != QLatin1String("O") && t != QLatin1String("S"))
            throw ErrorVelmoran(QStringLiteral("Línea %1: tipo de solicitud desconocido «%2».")
                                    .arg(Linea(texto, m.capturedStart()))
                                    .arg(t));
        texto.replace(m.capturedStart(), m.capturedLength(), t == tipo ? m.captured(2) : QString());
    }

    static const QRegularExpression campos(
        QStringLiteral(R"re(<campos\s+pagina="(\d+)"(?:\s+excepto="([^"]*)")?\s*/>)re"));
    for (auto m = campos.match(texto); m.hasMatch(); m = campos.match(texto, m.capturedStart())) {
        const int pagina = m.captured(1).toInt();
        QSet<QString> excepto;
        for (const QString &n : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!BuscarDefinicion(n))
                throw ErrorVelmoran(
                    QStringLiteral("Línea %1: el campo «%2» no existe.").arg(Linea(texto, m.capturedStart())).arg(n));
            excepto.insert(n);
        }
        const QString generado = Campos(pagina, excepto, tipo);
        if (generado.isEmpty())
            throw ErrorVelmoran(QStringLiteral("Línea %1: la página %2 no tiene campos que imprimir.")
                                    .arg(Linea(texto, m.capturedStart()))
                                    .arg(pagina));
        texto.replace(m.capturedStart(), m.capturedLength(), generado);
    }
    if (texto.contains(QLatin1String("<campos")) || texto.contains(QLatin1String("<si ")))
        throw ErrorVelmoran(
            QStringLiteral("Línea %1: instrucción mal escrita.")
                .arg(Linea(texto,
                           std::max(texto.indexOf(QLatin1String("<campos")), texto.indexOf(QLatin1String("<si "))))));

    QXmlStreamReader lector(texto);
    while (!lector.atEnd())
        lector.readNext();
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("La plantilla no es XML válido (línea %1): %2")
                                .arg(lector.lineNumber())
                                .arg(lector.errorString()));
    return QByteArray(kDeclaracion1252) + "\r\n" + A1252(texto);
}

QStringList MarcadoresPlantilla(const QString &plantilla)
{
    static const QRegularExpression marcador(QStringLiteral(R"(#([A-Za-z0-9_]+)#)"));
    QStringList nombres;
    for (auto it = marcador.globalMatch(plantilla); it.hasNext();) {
        QString n = it.next().captured(1);
        static const QRegularExpression columna(QStringLiteral(R"(_\d+$)"));
        if (!BuscarDefinicion(n))
            n.remove(columna);
        if (!nombres.contains(n))
            nombres << n;
    }
    return nombres;
}
