#pragma once
// The folder chooser of the export: a tree of folders and the chosen path, which may also be typed.
#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

class TSelDir : public QDialog {
    Q_OBJECT
public:
    explicit TSelDir(QWidget *parent = nullptr);

    QTreeView *ArbolDir = nullptr;
    QLineEdit *Ruta = nullptr;
    QPushButton *bAceptar = nullptr;
    QPushButton *bCancelar = nullptr;

    // Whether the last closing was an "Aceptar" with an existing folder. Each showing starts
    // unaccepted, so closing with the frame never counts as accepting.
    bool Aceptado() const { return m_aceptado; }

    void bAceptarClick();
    void bCancelarClick();
    void ArbolDirChange();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QFileSystemModel *m_modelo = nullptr;
    bool m_aceptado = false;
};

// Shows the chooser modally; answers the chosen folder, or the empty text when not accepted.
QString ElegirCarpetaExportar(QWidget *parent);
