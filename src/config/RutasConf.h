#pragma once
// The paths of the outside programs as the paths dialog keeps them (no widgets): the
// configuration document read when it is made, the two path fields, storing them, and the
// converter's and the PDF viewer's paths that the rest of the program asks for. The
// configuration file keeps its element names ("java", "acrobat"); the code names the programs.
#include "AlmacenClaves.h"
#include "Configuracion.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

enum class ProgramaExterno { Conversor, VisorPdf };

// The minimum versions the lookups ask for.
inline constexpr const char *kVersionMinimaConversor = "1.6";
inline constexpr const char *kVersionInicialVisorPdf = "5.0";

// Download pages: from the configuration (descargas/java, descargas/acrobat) when set there.
QUrl PaginaDescarga(ProgramaExterno programa, const std::optional<TXMLConfType> &conf);

// The questions asked when a program is missing, naming what it is on this system: the page
// converter (velmoran-conv) and a PDF viewer.
QString PreguntaSinPrograma(ProgramaExterno programa); // "No dispone ..." + CR + the download question
QString PreguntaDescarga(ProgramaExterno programa); // "¿Quiere ir a la Web de ... ahora?"

// What a search does when it finds nothing: ask whether to open the download page, or stay silent
// (start-up and the draft never ask about programs).
enum class SiFalta { Preguntar, Callar };

class RutasConf {
public:
    // What the host offers and how an address is opened, for the searches and download questions.
    struct Entorno {
        std::function<AlmacenMemoria()> almacen; // the host's keys, built when a search runs
        std::function<void(const QUrl &)> abrir; // the shell's "open"
    };

    // Reads `rutaConf`; when it cannot be read the fields stay empty and no document is held.
    RutasConf(QString rutaConf, Entorno entorno);

    bool TieneDocumento() const { return m_conf.has_value(); }
    // Whether GuardarRutas can store the paths: a document is held and conf.bd is present.
    bool PuedeGuardar() const;
    const std::optional<TXMLConfType> &Documento() const { return m_conf; }
    QString &Ruta(ProgramaExterno programa)
    {
        return programa == ProgramaExterno::Conversor ? m_conversor : m_visorPdf;
    }
    QString Ruta(ProgramaExterno programa) const
    {
        return programa == ProgramaExterno::Conversor ? m_conversor : m_visorPdf;
    }

    // "Obtener Ruta ...": searches the host; a path found goes into its field and is answered.
    // Otherwise asks (unless told to stay silent) whether to open the download page (Yes opens
    // it) and answers empty.
    QString Obtener(ProgramaExterno programa, SiFalta siFalta = SiFalta::Preguntar);

    // "Descargar ...": asks, and Yes opens the download page.
    void Descargar(ProgramaExterno programa);

    // GuardarRutas: with a document held and conf.bd present, writes both fields into it (when
    // they differ from what it holds).
    // Raises ErrorVelmoran (the file unchanged) when the write fails; does nothing otherwise.
    void GuardarRutas();

    // RutaPrograma: the stored path when its file exists; otherwise searches again,
    // stores what it found (GuardarRutas) and answers it (empty when nothing was found). Raises
    // ErrorVelmoran only when storing a path found fails (the path is not answered then).
    QString RutaPrograma(ProgramaExterno programa, SiFalta siFalta = SiFalta::Preguntar);

private:
    QString m_rutaConf;
    Entorno m_entorno;
    std::optional<TXMLConfType> m_conf;
    QString m_conversor, m_visorPdf;
};

// The host's environment for RutasConf: AlmacenSistema of the program's folder and PATH, and
// `abrir` for the shell's "open".
RutasConf::Entorno EntornoSistema(const QString &carpetaPrograma, std::function<void(const QUrl &)> abrir);
