#pragma once
// The control panel: the pending and sent applications with their state and date, counters,
// view filters, sorting, selection, and the commands that act on the selected rows.
#include "PanelDatos.h"

#include <QDialog>

#include <functional>
#include <vector>

class ComandosEditor;
class PanelBuscar;
class PanelModelo;
class QCheckBox;
class QLabel;
class QTableView;
class QToolButton;
class TFmenu;

// What the panel reaches outside itself. Tests set their own; ServiciosPanelPara binds the
// main window's editors and the real dialogs.
struct ServiciosPanel {
    // Opens an application in a new editor (tipo may be empty); nullptr with the reason when it
    // could not be opened, and then no editor remains.
    std::function<ComandosEditor *(const QString &ruta, const QString &tipo, QString *error)> abrirEditor;
    // Fills a new editor bound to `destino` from the legacy file `origen`; nullptr as above.
    std::function<ComandosEditor *(const QString &destino, const QString &origen, QString *error)> importarIni;
    // "ini", "xml" or empty after telling the user why the file is refused.
    std::function<QString(const QString &ruta)> tipoDeFichero;
    std::function<bool(const QString &ruta)> abrirDocumento; // the shell's "open"
    std::function<QStringList(QWidget *)> elegirImportar; // open dialog, several files
    std::function<QString(QWidget *)> elegirCarpeta; // TSelDir; empty when not accepted
    // Save dialog of the export: the chosen path, empty when cancelled.
    std::function<QString(QWidget *, const QString &carpeta, const QString &archivo, const QString &extension)>
        elegirDestino;
    // Naming dialog (it writes an empty application under the name): the name, empty on Cancel.
    std::function<QString(QWidget *, const QString &propuesta)> pedirNombre;
    std::function<bool(QWidget *)> nuevaSolicitud; // new-application dialog; true on OK
    std::function<void()> ayuda;
};

class TFpanel : public QDialog {
    Q_OBJECT
public:
    explicit TFpanel(ServiciosPanel servicios, QWidget *parent = nullptr);
    ~TFpanel() override;

    QTableView *cuadros = nullptr;
    QLabel *ndemandantes = nullptr;
    QLabel *Lenviadas = nullptr;
    QLabel *Ltotales = nullptr;
    QCheckBox *verPendientes = nullptr; // "Pendientes"
    QCheckBox *verEnviadas = nullptr; // "Enviadas"
    QToolButton *Boton(const QString &nombre) const;
    PanelModelo &Modelo() const { return *m_modelo; }
    PanelBuscar *DialogoBuscar() const { return m_buscar; }
    bool Ascendente() const { return m_ascendente; }

    void ListarSolicitudes();
    void CambiarPendientes();
    void CambiarEnviadas();
    void cuadrosClickCelda(int fila, int columna);
    void cuadrosRueda(int pasos);
    void cuadrosDblClick(int fila);
    void OrdenarColumna(int columna);
    void AbrirSeleccionada();
    void EliminarSeleccionadas();
    void BvalidarClick();
    void BbuscarClick();
    void BuscarSiguiente(const QString &texto, const OpcionesBusqueda &opciones);
    void ImportarSolicitudes();
    void ExportarSeleccionadas();
    void BnuevaClick();
    void MostrarAyuda();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void CrearBotones();
    // The single selected row, or -1 after telling the user why there is none.
    int UnicaSeleccionada();
    bool AbrirFilaPendiente(const FilaPanel &fila);
    bool ImportarUno(const QString &elegido, bool &seguir);
    bool ExportarUno(const FilaPanel &fila, const QString &carpeta);
    void Cerrar();

    ServiciosPanel m_servicios;
    PanelModelo *m_modelo = nullptr;
    PanelBuscar *m_buscar = nullptr;
    std::vector<QToolButton *> m_botones;
    bool m_ascendente = true;
    int m_editoresAbiertos = 0; // editors opened from the panel during this showing
};

// The services of a panel opened from the main window: editors in its multi-document area and
// the program's own dialogs.
ServiciosPanel ServiciosPanelPara(TFmenu &menu);

// The main window's control panel command: the panel modally, then the process's current folder
// back to the program's folder.
void AbrirPanelControl(TFmenu &menu);
