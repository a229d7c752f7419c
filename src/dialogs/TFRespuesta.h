#pragma once
// "Respuesta del servidor": an answer page of the submission service shown inside the program.
// The page is only displayed: no script runs, no link is followed, and nothing is loaded from the
// network or from files (pictures are left out). "Guardar..." writes the page as received.
#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTextBrowser;

class TFRespuesta : public QDialog {
    Q_OBJECT
public:
    explicit TFRespuesta(QByteArray pagina, QWidget *parent = nullptr);

    // Writes the page as received to `ruta`. Raises ErrorVelmoran with the reason.
    void Guardar(const QString &ruta) const;

    QTextBrowser *Vista = nullptr;
    QPushButton *BGuardar = nullptr;
    QPushButton *BCerrar = nullptr;

private:
    void BGuardarClick();

    QByteArray m_pagina;
};
