#pragma once
// "Poblaciones": the company's municipality picked from the official list of its province. A
// drop-down of provinces, a search box that moves to the first municipality beginning with what
// is typed, and the list ("no consta", code 000, first; then alphabetical). Accepting (the button
// or a double click) keeps the four result fields. The lists come from formulario/Poblaciones,
// loaded when the dialog is first created; a dialog kept for a second showing keeps its province.
#include "formulario/Poblaciones.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct ResultadoPoblacion {
    QString CodProvincia, CodMunicipio, Provincia, Municipio;
};

class TFpoblaciones : public QDialog {
    Q_OBJECT
public:
    // Raises ErrorVelmoran "Error al cargar datos de población: ..." when the lists cannot be
    // read; nothing is then shown.
    explicit TFpoblaciones(QWidget *parent = nullptr);

    // The province first shown: València (code 46).
    static constexpr char kProvinciaInicial[] = "46";

    ResultadoPoblacion Resultado() const { return m_resultado; }
    // The list's municipalities as shown (row 0 "no consta").
    const QList<MunicipioPoblacion> &Lista() const { return m_lista; }
    int FilaActual() const;

    // Handlers.
    void ComboBox1Select(int indice);
    void EmunicipioChange(const QString &texto);
    void bAceptarClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Llenar(const QString &codigoProvincia);
    void Seleccionar(int fila);

    const DatosPoblaciones &m_datos;
    QLineEdit *m_municipio;
    QComboBox *m_provincia;
    QTableWidget *m_tabla;
    QPushButton *m_aceptar;
    QPushButton *m_salir;
    QList<MunicipioPoblacion> m_lista;
    ResultadoPoblacion m_resultado;
};
