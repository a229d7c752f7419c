#pragma once
// The naming dialog: asks for another name when a name is taken, and writes an empty
// application under the name it accepts.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFPedirNombre : public QDialog {
    Q_OBJECT
public:
    explicit TFPedirNombre(QWidget *parent = nullptr);

    QLineEdit *Enombre_archivo = nullptr;
    QPushButton *Baceptar = nullptr;
    QPushButton *Bcancelar = nullptr;

    // The accept action, also run without showing the dialog: checks the name, asks before
    // replacing an application of that name, writes an empty application under it and closes
    // with OK. Answers false (the dialog stays open, the user told why) when nothing was written.
    bool BaceptarClick();
    QString Nombre() const;
};

// Shows the dialog modally with `propuesta` filled in; answers the accepted name, or the empty
// text when cancelled.
QString PedirNombreSolicitud(QWidget *parent, const QString &propuesta = {});
