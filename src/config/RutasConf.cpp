/*
 * Keeps the two program paths the paths dialog edits, backed by the configuration document loaded
 * once in the constructor. RutaPrograma answers the stored path while its file still exists.
 * Otherwise Obtener searches a key store built from the Entorno and puts a hit into the matching
 * field. GuardarRutas then writes both fields back, but only when they differ from the document
 * and the configuration file already exists. When nothing is found, Obtener may ask and open a
 * download page taken from the document's descargas element or a built-in address.
 */
#include "RutasConf.h"

#include "RutasProgramas.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QFileInfo>

namespace {
const QString kConversorWeb = QStringLiteral("https://packages.debian.org/search?searchon=names&keywords=velmoran");
const QString kVisorPdfWeb = QStringLiteral("https://wiki.gnome.org/Apps/Evince");

// Reads descargas/<hoja> under the document's root element; a missing element gives empty text,
// which PaginaDescarga treats as unset.
QString ValorDescarga(const TXMLConfType &conf, const QString &hoja)
{
    return conf.Elemento().firstChildElement(QStringLiteral("descargas")).firstChildElement(hoja).text().trimmed();
}
} // namespace

QUrl PaginaDescarga(ProgramaExterno programa, const std::optional<TXMLConfType> &conf)
{
    // Conversor maps to the configuration's "java" entry and every other program to "acrobat"; an
    // absent document or an empty configured value falls back to the built-in page.
    const bool java = programa == ProgramaExterno::Conversor;
    const QString configurada
        = conf ? ValorDescarga(*conf, java ? QStringLiteral("java") : QStringLiteral("acrobat")) : QString();
    return QUrl(configurada.isEmpty() ? (java ? kConversorWeb : kVisorPdfWeb) : configurada);
}

QString PreguntaDescarga(ProgramaExterno programa)
{
    return programa == ProgramaExterno::Conversor
        ? QStringLiteral("¿Quiere ir a la Web del programa e instalar el conversor de páginas (velmoran-conv) ahora?")
        : QStringLiteral("¿Quiere ir a la Web de un visor de PDF e instalarlo ahora?");
}

QString PreguntaSinPrograma(ProgramaExterno programa)
{
    const QString cabeza = programa == ProgramaExterno::Conversor
        ? QStringLiteral("No dispone del conversor de páginas (velmoran-conv), que es necesario para poder generar "
                         "los documentos PDF.")
        : QStringLiteral("No dispone de un visor de PDF, que es necesario para poder visualizar los documentos.");
    // The CR joins the statement and the download question into the one text MostrarMensaje shows.
    return cabeza + QLatin1Char('\r') + PreguntaDescarga(programa);
}

RutasConf::RutasConf(QString rutaConf, Entorno entorno) : m_rutaConf(std::move(rutaConf)), m_entorno(std::move(entorno))
{
    // A document that cannot be loaded leaves m_conf empty; both path fields then stay empty, and
    // GuardarRutas and PaginaDescarga work without it.
    m_conf = CargarConf(m_rutaConf, true, false);
    if (m_conf) {
        m_conversor = m_conf->Java().ValorRuta();
        m_visorPdf = m_conf->Acrobat().ValorRuta();
    }
}

QString RutasConf::Obtener(ProgramaExterno programa, SiFalta siFalta)
{
    // Without an almacen function the lookups run on an empty store, find nothing, and the silent
    // or asking branch below follows.
    const AlmacenMemoria almacen = m_entorno.almacen ? m_entorno.almacen() : AlmacenMemoria();
    const QString encontrada = programa == ProgramaExterno::Conversor
        ? ObtenerRutaConversor(QLatin1String(kVersionMinimaConversor), almacen)
        : ObtenerRutaVisorPdf(QLatin1String(kVersionInicialVisorPdf), almacen);
    if (!encontrada.isEmpty()) {
        // Only the in-memory field changes here; writing it to the file is left to GuardarRutas.
        Ruta(programa) = encontrada;
        return encontrada;
    }
    if (siFalta == SiFalta::Callar)
        return {};
    // The page opens only on Yes and only when an abrir function was given; either way the answer
    // is empty.
    if (MostrarMensaje(PreguntaSinPrograma(programa), kMensajeConfirmacion) == kRespuestaSi && m_entorno.abrir)
        m_entorno.abrir(PaginaDescarga(programa, m_conf));
    return {};
}

void RutasConf::Descargar(ProgramaExterno programa)
{
    if (MostrarMensaje(PreguntaDescarga(programa), kMensajeConfirmacion) == kRespuestaSi && m_entorno.abrir)
        m_entorno.abrir(PaginaDescarga(programa, m_conf));
}

bool RutasConf::PuedeGuardar() const { return m_conf && QFileInfo::exists(m_rutaConf); }

void RutasConf::GuardarRutas()
{
    if (!m_conf)
        return;
    const QString conversorAntes = m_conf->Java().ValorRuta();
    const QString visorAntes = m_conf->Acrobat().ValorRuta();
    if (conversorAntes == m_conversor && visorAntes == m_visorPdf)
        return; // already stored as they are: nothing to write
    if (!QFileInfo::exists(m_rutaConf))
        return; // the configuration is part of the installation: never created here
    // The fields go into the document before the write so GuardarConf stores them; the old values
    // kept above are what the rollback restores.
    m_conf->Java().SetValorRuta(m_conversor);
    m_conf->Acrobat().SetValorRuta(m_visorPdf);
    QString error;
    if (!GuardarConf(*m_conf, m_rutaConf, true, false, &error)) {
        // The document keeps what the file holds, so a later save tries again.
        m_conf->Java().SetValorRuta(conversorAntes);
        m_conf->Acrobat().SetValorRuta(visorAntes);
        throw ErrorVelmoran(QStringLiteral("No se han podido guardar las rutas en la configuración:\n") + error);
    }
}

QString RutasConf::RutaPrograma(ProgramaExterno programa, SiFalta siFalta)
{
    const QString guardada = Ruta(programa);
    // A stored path counts only while a document is held and a regular file exists there; a
    // vanished file starts a new search.
    if (m_conf && !guardada.isEmpty() && QFileInfo(guardada).isFile())
        return guardada;
    const QString encontrada = Obtener(programa, siFalta);
    // Runs even when nothing was found; it writes only if a field now differs from the document,
    // as after a successful search or an edit through Ruta.
    GuardarRutas();
    return encontrada;
}

RutasConf::Entorno EntornoSistema(const QString &carpetaPrograma, std::function<void(const QUrl &)> abrir)
{
    // The store is built anew on each search, so a program installed while the application runs is
    // found on the next call.
    return {[carpetaPrograma] { return AlmacenSistema(carpetaPrograma); }, std::move(abrir)};
}
