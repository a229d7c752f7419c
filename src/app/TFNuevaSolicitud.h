#pragma once
// The new-application dialog: writes pendientes/<name>.pol, either a blank application of the
// chosen kind or a copy of an application already sent.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFmenu;

class TFNuevaSolicitud : public QDialog {
    Q_OBJECT
public:
    explicit TFNuevaSolicitud(QWidget *parent = nullptr);

    QRadioButton *Rblanco = nullptr;
    QRadioButton *Rpresentada = nullptr;
    QToolButton *Bbuscar = nullptr;
    QRadioButton *Robras = nullptr;
    QRadioButton *Rservicios = nullptr;
    QLineEdit *Enombre_archivo = nullptr;
    QPushButton *Baceptar = nullptr;
    QPushButton *Bcancelar = nullptr;

    // The open dialog of Bbuscar (initial folder, filter): the chosen file or empty. Tests set it.
    std::function<QString(QWidget *, const QString &carpeta, const QString &filtro)> elegirArchivo;
    // The naming dialog (proposed name): the accepted name, empty when cancelled. Tests set it.
    std::function<QString(QWidget *, const QString &propuesta)> pedirNombre;

    void RblancoClick();
    void RpresentadaClick();
    // Picks the sent application to copy: its name is proposed and its kind shown.
    void BbuscarClick();
    // Writes the application; answers true and closes with OK, or false with the dialog open.
    // Copying over a taken name that the user declines to overwrite asks for another name; when
    // that is cancelled nothing is copied and the dialog still closes with OK on the first name.
    bool BaceptarClick();

    QString Nombre() const;
    // "O" with Robras chosen, else "S" (a copy keeps the kind stored in its file).
    QString Tipo() const;
    bool OrigenElegido() const { return m_origenElegido; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool CrearEnBlanco(const QString &nombre);
    bool CopiarPresentada(const QString &nombre);
    bool m_origenElegido = false;
    QString m_origen;
};

// The main window's new-application command: the dialog modally, then the new application in
// an editor of the kind chosen, with the main window's editor commands enabled.
void NuevaSolicitudConDialogo(TFmenu &menu);
