#pragma once
// The validation report window "Informe de errores": lists the faults of the report list
// (ListaErrores.h) and takes the user to the control of each. Non-modal; created once and
// hidden, shown by SinErrores.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TFInfoerrores : public QDialog {
    Q_OBJECT
public:
    explicit TFInfoerrores(QWidget *parent = nullptr);

    // Shows the current lines, the first one chosen, centred on the main window, without waiting.
    void Mostrar();

    // "Ir al error" and a double click: with a line selected, closes the window and goes to the
    // line's control; with none, does nothing.
    void IrAlError();
    // "Imprimir": every line on the default printer.
    void Imprimir();
    // "Cancelar": closes the window; the lines stay until the next validation empties them.
    void Cancelar();

private:
    void Actualizar();

    QLabel *m_label1;
    QListWidget *m_lista;
    QPushButton *m_irAlError;
    QPushButton *m_imprimir;
    QPushButton *m_cancelar;
};
