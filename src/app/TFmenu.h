#pragma once
// The main window: a multi-document frame that hosts the editor windows, with the menus,
// the tool bar and the status bar. It keeps no application data of its own.
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class ComandosEditor;

// Work of other windows that the main window starts. A missing entry means that piece is not
// part of this build yet: its command says so instead of pretending to work.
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
    void NoDisponible(const QString &que);
    void PrimeraActivacion();

    ServiciosMenu m_servicios;
    QMdiArea *m_area = nullptr;
    QToolBar *m_barra = nullptr;
    QHash<QString, QAction *> m_acciones;
    bool m_primeraActivacion = true;
};
