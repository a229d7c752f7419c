// The editor's grids follow the model exactly through bulk changes: every operation, in any
// order, leaves the widget holding the model's rows.
#include "EditorPrueba.h"

#include <QRandomGenerator>
#include <QTableWidget>
#include <QtTest>

namespace {

// Differences between the model's grid and its widget, as text ("" when they agree).
QString Diferencias(const FormModel &m, const QString &tabla, QTableWidget *t)
{
    // Row counts are compared first, so the cell loop below only reads rows the widget has.
    if (t->rowCount() != m.Filas(tabla))
        return QStringLiteral("filas %1 en la vista, %2 en el modelo").arg(t->rowCount()).arg(m.Filas(tabla));
    for (int f = 0; f < m.Filas(tabla); ++f)
        for (int c = 0; c < m.Columnas(tabla); ++c) {
            const QTableWidgetItem *item = t->item(f, c);
            // A cell with no item counts as empty text, so an empty model cell with no widget item
            // agrees.
            const QString vista = item ? item->text() : QString();
            if (vista != m.Celda(tabla, c, f))
                return QStringLiteral("(%1, %2): «%3» en la vista, «%4» en el modelo")
                    .arg(c)
                    .arg(f)
                    .arg(vista, m.Celda(tabla, c, f));
        }
    // An empty string means the view and the model agree in every cell.
    return {};
}

} // namespace

class PruebaTablasVista : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }

    void vistaSigueAlModelo()
    {
        auto e = EditorAbierto("O", &m_usuario);
        const QString tabla = QStringLiteral("Sexperiencia");
        auto *t = qobject_cast<QTableWidget *>(e->Control(tabla));
        QVERIFY(t);
        FormModel &m = e->Modelo();
        // A fixed seed makes all 400 steps repeatable; the failure message names the step and the
        // operation, so a failing run can be traced again.
        QRandomGenerator azar(20261212);
        int n = 0;
        auto fila = [&] {
            QStringList f;
            for (int c = 0; c < m.Columnas(tabla); ++c)
                f << (azar.bounded(3) ? QStringLiteral("v%1").arg(++n) : QString());
            return f;
        };
        for (int paso = 0; paso < 400; ++paso) {
            const int filas = m.Filas(tabla);
            QString que;
            switch (azar.bounded(7)) {
            case 0:
                que = "insertar";
                // The position runs from 0 to the row count inclusive, so inserting after the last
                // row is covered.
                m.InsertarFila(tabla, azar.bounded(filas + 1), fila());
                break;
            case 1:
                que = "eliminar";
                m.EliminarFila(tabla, azar.bounded(filas));
                break;
            case 2:
                que = "fila";
                // The row index can lie up to two rows past the end.
                m.EstablecerFila(tabla, azar.bounded(filas + 3), fila());
                break;
            case 3:
                que = "celda";
                // The cell's row can lie one past the end, and half the values written are empty.
                m.EstablecerCelda(tabla, azar.bounded(m.Columnas(tabla)), azar.bounded(filas + 2),
                                  azar.bounded(2) ? QStringLiteral("c%1").arg(++n) : QString());
                break;
            case 4:
                que = "filas";
                m.EstablecerFilas(tabla, azar.bounded(40));
                break;
            case 5: {
                que = "tabla";
                QList<QStringList> todas;
                for (int f = azar.bounded(30); f > 0; --f)
                    todas << fila();
                m.EstablecerCeldas(tabla, todas);
                break;
            }
            default: {
                que = "lote";
                // LoteCambios groups the ten changes below. It is destroyed when its block ends,
                // before Diferencias compares, so the check sees the state after the whole batch.
                LoteCambios lote(m);
                for (int k = 0; k < 5; ++k) {
                    m.InsertarFila(tabla, azar.bounded(m.Filas(tabla) + 1), fila());
                    // Each insert is followed by a removal.
                    m.EliminarFila(tabla, azar.bounded(m.Filas(tabla)));
                }
                break;
            }
            }
            // The widget is compared with the model after every step, not only at the end, so the
            // first operation that breaks the match is the one reported.
            const QString d = Diferencias(m, tabla, t);
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("paso %1 (%2): %3").arg(paso).arg(que, d)));
        }
    }
};

QTEST_MAIN(PruebaTablasVista)
#include "test_tablas_vista.moc"
