#pragma once
// The validation report list: lines of (message, control that holds the fault), shown by the
// report window TFInfoerrores. Controls are held through guarded pointers: when a control is
// destroyed (its editor closed) its lines leave the list, so no line ever points at nothing.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TFInfoerrores;

struct LineaError {
    QString texto;
    QPointer<QWidget> control; // null for a line added without a control
};

// Empties the list.
void LimpiarErrores();
// Appends one line; `control` may be null.
void AnadirError(const QString &texto, QWidget *control);
// True when the list is empty; otherwise shows the report window (not modally) and answers false
// at once.
bool SinErrores();
// The current lines.
QList<LineaError> Errores();

// Brings the control on screen and gives it the focus: shows its window, activates the
// multi-document child that holds it, makes every tab page (or stacked page) on its way the
// current one and scrolls every scroll area on its way until the control is visible.
void IrAlError(QWidget *control);

// The report window SinErrores shows. The main window sets the one it created at start-up;
// when none was set, one is created on first use and destroyed with the application.
TFInfoerrores *Infoerrores();
void EstablecerInfoerrores(TFInfoerrores *ventana);

// Tells the report window when the lines change.
class ListaErrores : public QObject {
    Q_OBJECT
public:
    static ListaErrores &Instancia();

    void Limpiar();
    void Anadir(const QString &texto, QWidget *control);
    const QList<LineaError> &Lineas() const { return m_lineas; }

signals:
    void Cambiada();

private:
    void ControlDestruido(QObject *control);

    QList<LineaError> m_lineas;
    // The control of each line as it was added: compared only, never used to reach it.
    QList<const QObject *> m_identidades;
};
