#pragma once
// The main window: a multi-document frame that hosts the editor windows, with the menus,
// the tool bar and the status bar. It keeps no application data of its own.
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class ComandosEditor;

// Work of other windows that the main window starts; the program sets every entry
// (ServiciosMenuPrograma). A window built without one (a test) does nothing on that command.
struct ServiciosMenu {
    std::function<void(class TFmenu &)> abrirPanel; // control panel, modal
    std::function<void(class TFmenu &)> nuevaSolicitud; // new-application dialog, then editor
    std::function<void(class TFmenu &)> configurar; // configuration panel, modal
    std::function<bool(const QUrl &)> abrirDireccion; // the shell's "open" (browser)
};

class TFmenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TFmenu(ServiciosMenu servicios = {}, QWidget *parent = nullptr);
    ~TFmenu() override;

    // Commands and menu items by their control names ("Bguardar", "Guardar1", ...).
    QAction *Accion(const QString &nombre) const;
    QMdiArea *Area() const { return m_area; }

    // Adds an editor window (a widget that implements ComandosEditor) and shows it.
    QMdiSubWindow *AnadirEditor(QWidget *editor);
    ComandosEditor *EditorActivo() const;
    // The control panel does not open on the first activation (an application is already open).
    void OmitirPanelInicial() { m_primeraActivacion = false; }

    // Asks every open child window to close (an editor saves first). Answers false when one
    // stays open (its save failed and it keeps its data); the command that asked then stops.
    bool CerrarHijas();

    // The command handlers, named after the controls.
    void BsalirClick();
    void BnuevaClick();
    void BpanelClick();
    void BguardarClick();
    void BcortarClick();
    void BcopiarClick();
    void BpegarClick();
    void BborradorClick();
    void BvalidarClick();
    void BenviarClick();
    void BensayoClick();
    void BayudaClick();
    void BconfigurarClick();
    void BirPaginaClick(); // "Ir a la página…" of the active editor

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void CrearComandos();
    void ActualizarComandosEditor();
    void Reenviar(void (ComandosEditor::*comando)());
    void PrimeraActivacion();

    ServiciosMenu m_servicios;
    QMdiArea *m_area = nullptr;
    QToolBar *m_barra = nullptr;
    QLabel *m_guardado = nullptr; // "Guardado a las HH:MM" after a save of an editor
    QHash<QString, QAction *> m_acciones;
    bool m_primeraActivacion = true;
};
