#pragma once
// The editor window: one application on a page control of twenty pages, each page a scroll box
// with the picture of the printed page and the fields over their boxes. The values live in the
// form model (FormModel); this window builds the widgets from the field catalogue and the page
// layouts, mirrors the model and runs the form's own behaviour: opening, the kind's layout,
// page pictures, the reference-year controls, focus colours, page changes and closing.
#include "ComandosEditor.h"
#include "ControlesEditor.h"
#include "MarcasFallos.h"
#include "common/Bloqueo.h"
#include "envio/EnvioSolicitud.h"
#include "formulario/ArchivoSolicitud.h"
#include "formulario/Autoguardado.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"
#include "formulario/Paginas.h"
#include "formulario/PresentacionAnyos.h"
#include "formulario/ReglasCampos.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ComandosTablas;
class QLabel;
class QScrollArea;
struct ResultadoPoblacion;
class QTabWidget;

// Work of other windows reached from the editor's buttons; the program sets every entry
// (ServiciosDeEditor). A missing entry falls back to the editor's own dialog or the desktop's
// "open"; without the converter's path the draft stops silently, as with an empty path.
struct ServiciosEditor {
    std::function<QString()> rutaVisor; // path of the PDF viewer, or empty
    std::function<bool(const QString &ruta)> abrirDocumento; // the shell's "open"
    std::function<void(class TFPrincipal &, const QString &campo)> calendario;
    std::function<void(class TFPrincipal &)> poblacion;
    // The draft PDF: the converter runtime's path (empty: stop), and the wait bar.
    std::function<QString()> rutaConversor;
    std::function<void(const QString &texto)> mostrarEspera;
    std::function<void()> ocultarEspera;
    // The rehearsal's local service; empty: velmoran-servicio beside the program.
    QString programaEnsayo;
};

class TFPrincipal : public QWidget, public ComandosEditor, private InterfazUsuario {
    Q_OBJECT
public:
    // Creation and first display: builds every page from the layouts of the installation (those
    // of the program's folder when there is none) and places the years of an empty application for the given day. Raises ErrorVelmoran when
    // a layout is missing or malformed.
    explicit TFPrincipal(QWidget *parent = nullptr, const QDate &hoy = QDate::currentDate());
    ~TFPrincipal() override;

    FormModel &Modelo() { return m_modelo; }
    const FormModel &Modelo() const { return m_modelo; }
    ControlesEditor &Controles() { return *m_controles; }
    QTabWidget *PageControl1() const { return m_paginas; }
    QScrollArea *Caja(int pagina) const { return m_cajas[static_cast<size_t>(pagina)]; }

    // The rules' way to the user. By default message boxes and the real focus; tests set theirs.
    InterfazUsuario &Interfaz() { return m_interfaz ? *m_interfaz : *this; }
    void EstablecerInterfaz(InterfazUsuario *interfaz) { m_interfaz = interfaz; }
    // The application file; the program's own .pol file (ArchivoSolicitudPol) unless replaced.
    void EstablecerArchivo(std::unique_ptr<ArchivoSolicitud> archivo) { m_archivo = std::move(archivo); }
    void EstablecerServicios(ServiciosEditor servicios) { m_servicios = std::move(servicios); }

    // "O" works, anything else services.
    QString TipoSolicitud() const { return m_modelo.Texto(QStringLiteral("Etiposol")); }
    void EstablecerTipoSolicitud(const QString &tipo) { m_modelo.EstablecerTexto(QStringLiteral("Etiposol"), tipo); }

    // The application file open in this editor (empty before one is opened).
    const QString &FicheroSolicitud() const { return m_fichero; }
    // Closing then neither saves nor asks: the application was sent, or the editor is thrown away.
    void DescartarAlCerrar(bool descartar = true) { m_descartarAlCerrar = descartar; }
    bool DescartaAlCerrar() const { return m_descartarAlCerrar; }
    // Whether a save will ask first (set while the window is closing).
    bool PreguntaAlGuardar() const { return m_preguntarAlGuardar; }
    // False while a file's values go into the form: no recovery copy, no user messages.
    bool Interactivo() const { return m_interactivo; }
    // True while a file's values go into the form: the flag of the load and of the field rules.
    bool Cargando() const { return m_reglas->Cargando(); }
    // The field rules (exits, changes, totals, year windows) of this editor.
    ReglasFormulario &Reglas() { return *m_reglas; }
    // The commands of the tables, their row editors and the rental store.
    ComandosTablas &Tablas() { return *m_tablas; }
    // The reference year of the first display (the year before the editor's day).
    int AnyoReferencia() const { return m_anyos.referencia; }
    // The day this editor takes as today.
    QDate Hoy() const { return m_hoy; }

    // Opens the application in this editor, with its lock (formulario/AccesoSolicitud.h): when
    // another instance has it open the user may open it read-only. Answers false (with
    // UltimoError) when anything failed or the user chose not to open it.
    bool AbrirSolicitud(const QString &fichero);
    // Opened read-only: no field takes input, nothing is saved or sent; the draft works.
    bool SoloLectura() const { return m_soloLectura; }
    // Whether this editor still holds its file's lock (read from the folder).
    bool BloqueoVigente() const { return m_bloqueo && m_bloqueo->Vigente(); }
    // The stored text this editor loaded or last wrote (empty: it started without a file).
    const QByteArray &TextoVisto() const { return m_visto; }
    QString UltimoError() const { return m_ultimoError; }
    // Fills this editor, opened on its new copy, from the legacy INI file `origen`
    // (formulario/ImportarSolicitudIni.h); answers false (with UltimoError) when it failed, and
    // the caller then discards the editor. The caption gets the copy's name.
    bool ImportarSolicitudIni(const QString &origen);
    // Opens the application with the text of its recovery copy instead of the file's (the file
    // may be missing): the values are then unsaved changes, already kept in this editor's own
    // recovery copy when it answers true. Answers as AbrirSolicitud; false as well when another
    // instance has the file open (a read-only editor could not save them).
    bool RecuperarSolicitud(const QString &fichero, const QByteArray &texto);
    // The recovery copy kept while there are unsaved changes; nullptr until an application is open.
    Autoguardado *Recuperacion() const { return m_autoguardado.get(); }
    // Writes the application when the form differs from what the editor loaded or last wrote
    // (asking first while closing), over that very text only: when the file changed or went
    // away meanwhile the user chooses (GuardarSobreLoVisto). A read-only editor writes nothing.
    // Raises ErrorVelmoran when it cannot be written; the file is then left as it was. `texto`,
    // when given, receives the plain text the file now holds (unless the save was declined).
    ResultadoGuardado GuardarSolicitud(QByteArray *texto = nullptr);
    // Whether the form holds changes not yet saved: the caption then begins with "*". Set by
    // every change of a value the user makes once the application is open (and by a recovery or
    // an import), cleared by a save that leaves the file equal to the form.
    bool Modificada() const { return m_modificada; }

    void HabilitarControl(const QString &nombre, bool foco);
    void DeshabilitarControl(const QString &nombre);

    // The widget of a field, or nullptr.
    QWidget *Control(const QString &nombre) const { return m_controles->Control(nombre); }
    // The page whose picture is on screen, and whether a page's picture is loaded.
    int PaginaConImagen() const { return m_paginaImagen; }
    bool ImagenCargada(int pagina) const;

    // The whole-application validation of the validation button: closes the row editors, runs
    // the exit rule of the field being typed, reports the faults (report window and marks on the
    // form) or tells that the application is correct (unless told not to, as the submission
    // does). Answers whether it is valid.
    bool ValidarSolicitudEditor(bool avisarSiCorrecta = true);
    // The marks of the last validation's faults on the form.
    MarcasFallos &Marcas();
    // Closes every row editor this editor shows.
    void CerrarEditoresFila();

    // While one lives, the editor takes no input: its pages and the row editors then open are
    // disabled (a PDF is being made from the application, or it is being sent), and a close
    // request is refused with the reason. Windows opened meanwhile (the connection dialog,
    // messages) stay usable. Nested locks are allowed; the last one gone enables the editor again
    // and gives the focus back to the control that had it.
    class EntradaBloqueada {
    public:
        explicit EntradaBloqueada(TFPrincipal &editor);
        ~EntradaBloqueada();
        EntradaBloqueada(const EntradaBloqueada &) = delete;
        EntradaBloqueada &operator=(const EntradaBloqueada &) = delete;

    private:
        QPointer<TFPrincipal> m_editor;
    };
    bool EntradaBloqueadaActiva() const { return m_bloqueos > 0; }
    // The shortcut that takes the focus to the next marked fault.
    static constexpr const char *kAtajoSiguienteError = "F8";

    // The town button's picker (kept for its next showing); an accepted town goes through
    // AplicarPoblacion.
    void ElegirPoblacion();
    // Copies the town into Epoblacion and the province into Eprovincia, then runs the town
    // field's exit rule.
    void AplicarPoblacion(const ResultadoPoblacion &resultado);

    // ComandosEditor
    void TBGuardarClick() override;
    void TBValidarClick() override;
    void TBborradorClick() override;
    void TBEnviarDatosClick() override;
    void EnsayarEnvioClick() override; // asks which answer to rehearse, then EnsayarEnvio
    // The submission (envio/EnvioSolicitud.h) of this editor's application, to the configured
    // service or, for a rehearsal, to the local one. Raise ErrorVelmoran for what stops them;
    // an accepted submission closes the editor once the command has ended.
    void EnviarSolicitudEditor();
    void EnsayarEnvio(int respuesta); // ServicioEnsayo::Respuesta

    // Handlers.
    void AtenuarCeldasGrupos();
    void CambioDePagina(int indice);
    void CambiarImagen(int pagina);
    void CambioDeFoco(QWidget *anterior, QWidget *nuevo);
    void BCalendarioClick(const QString &boton);
    void BpoblacionClick();
    void AbrirInformacionGrupos();
    void AbrirInformacionCertificados();

signals:
    // A save left the file equal to the form, at `hora`.
    void Guardada(const QTime &hora);

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void Construir();
    bool Abrir(const QString &fichero, const QByteArray *recuperado);
    void PresentarPorPrimeraVez();
    void ConstruirPagina(int indice, const QString &carpetaDisposiciones);
    void AplicarDisposicionServicios();
    void CargarImagenes();
    void ColocarControlesAnyo(int pagina, bool conCasilla);
    void ComprobarCertificados();
    void PulsarBoton(const QString &boton);
    void Enviar(const std::optional<DestinoEnsayo> &ensayo);
    void CerrarTrasEnviar();
    void AbrirInformacion(const QString &obras, const QString &servicios);
    void MarcarModificada(bool si);
    void TomarBloqueo(std::unique_ptr<Bloqueo> bloqueo);
    void PonerSoloLectura();
    void CambiarFichero(const QString &nuevo);

    // InterfazUsuario
    void Informar(const QString &texto) override;
    bool Confirmar(const QString &texto) override;
    void PedirFoco(const QString &nombre) override;

    FormModel m_modelo;
    std::unique_ptr<ControlesEditor> m_controles;
    InterfazUsuario *m_interfaz = nullptr;
    std::unique_ptr<ReglasFormulario> m_reglas;
    std::unique_ptr<ArchivoSolicitud> m_archivo;
    std::unique_ptr<Autoguardado> m_autoguardado;
    std::unique_ptr<ComandosTablas> m_tablas;
    ServiciosEditor m_servicios;
    QDate m_hoy;
    QString m_ultimoError;

    QTabWidget *m_paginas = nullptr;
    std::array<QScrollArea *, kNumeroPaginas> m_cajas{};
    std::array<QWidget *, kNumeroPaginas> m_contenidos{};
    std::array<QLabel *, kNumeroPaginas> m_imagenes{};
    std::array<QByteArray, kNumeroPaginas> m_png{}; // decrypted pictures, decoded when shown
    QLabel *m_inserto = nullptr;
    int m_paginaImagen = -1;
    int m_paginaActual = 0; // the page shown before a page change
    QPointer<QWidget> m_recordado; // the control that last took the focus colour
    std::unique_ptr<MarcasFallos> m_marcas; // created by the first validation
    int m_bloqueos = 0; // EntradaBloqueada alive
    QList<QPointer<QWidget>> m_bloqueados; // the row editors it disabled
    QPointer<QWidget> m_focoAntesDeBloquear;
    bool m_modificada = false;
    QString m_fichero;
    QByteArray m_visto; // the stored text loaded or last written
    std::unique_ptr<Bloqueo> m_bloqueo; // the file's lock; nullptr when read-only or before opening
    bool m_soloLectura = false;
    bool m_descartarAlCerrar = false;
    bool m_preguntarAlGuardar = false;
    bool m_interactivo = true;
    AnyosPresentacion m_anyos;
};
