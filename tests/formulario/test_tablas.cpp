// Grids changed in bulk: the rows that result, what is told (one notification per operation, with
// the rows that changed), and batches that merge notifications.
#include "common/Error.h"
#include "formulario/FormModel.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(Aspecto)
Q_DECLARE_METATYPE(CambioTabla)

namespace {

const QString kTabla = QStringLiteral("Scapital");

using Operacion = std::function<void(FormModel &)>;

// The first cell of every row, "-" for an empty one: enough to see order and content.
QString Primeras(const FormModel &m)
{
    QStringList s;
    for (int f = 0; f < m.Filas(kTabla); ++f)
        s << (m.Celda(kTabla, 0, f).isEmpty() ? QStringLiteral("-") : m.Celda(kTabla, 0, f));
    return s.join(QLatin1Char(' '));
}

QString Filas(const QSignalSpy &espia)
{
    static const char *kTipos[] = {"mod", "ins", "eli", "todas"};
    QStringList s;
    for (const QList<QVariant> &a : espia)
        s << QStringLiteral("%1 %2+%3")
                 .arg(QLatin1String(kTipos[static_cast<int>(a[1].value<CambioTabla>())]))
                 .arg(a[2].toInt())
                 .arg(a[3].toInt());
    return s.join(QStringLiteral(", "));
}

// A model whose capital table holds rows a, b, c.
void Abc(FormModel &m) { m.EstablecerCeldas(kTabla, {{"a"}, {"b"}, {"c"}}); }

} // namespace

class PruebaTablas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<Aspecto>();
        qRegisterMetaType<CambioTabla>();
    }

    void operaciones_data()
    {
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<QString>("filas"); // first cells after the operation
        QTest::addColumn<QString>("avisos"); // CambioFilas told
        QTest::addColumn<int>("celdas"); // Cambio(…, Celdas) told
        auto fila = [](const char *n, Operacion o, const char *f, const char *a, int c) {
            QTest::newRow(n) << o << QString::fromUtf8(f) << QString::fromUtf8(a) << c;
        };
        fila(
            "tabla entera",
            [](FormModel &m) {
                m.EstablecerCeldas(kTabla, {{"x"}, {"y"}});
            },
            "x y", "todas 0+2", 1);
        fila(
            "tabla entera igual",
            [](FormModel &m) {
                m.EstablecerCeldas(kTabla, {{"a"}, {"b"}, {"c"}});
            },
            "a b c", "", 0);
        fila(
            "tabla vacía deja una fila", [](FormModel &m) { m.EstablecerCeldas(kTabla, {}); }, "-", "todas 0+1", 1);
        fila(
            "una fila", [](FormModel &m) { m.EstablecerFila(kTabla, 1, {"B"}); }, "a B c", "mod 1+1", 1);
        fila(
            "una fila igual", [](FormModel &m) { m.EstablecerFila(kTabla, 1, {"b"}); }, "a b c", "", 0);
        fila(
            "fila más allá", [](FormModel &m) { m.EstablecerFila(kTabla, 4, {"e"}); }, "a b c - e", "todas 0+5", 1);
        fila(
            "insertar al principio", [](FormModel &m) { m.InsertarFila(kTabla, 0, {"z"}); }, "z a b c", "ins 0+1", 1);
        fila(
            "insertar al final", [](FormModel &m) { m.InsertarFila(kTabla, 3); }, "a b c -", "ins 3+1", 1);
        fila(
            "eliminar la primera", [](FormModel &m) { m.EliminarFila(kTabla, 0); }, "b c", "eli 0+1", 1);
        fila(
            "eliminar la última", [](FormModel &m) { m.EliminarFila(kTabla, 2); }, "a b", "eli 2+1", 1);
        fila(
            "celda", [](FormModel &m) { m.EstablecerCelda(kTabla, 0, 2, "C"); }, "a b C", "mod 2+1", 1);
        fila(
            "menos filas", [](FormModel &m) { m.EstablecerFilas(kTabla, 1); }, "a", "eli 1+2", 1);
        fila(
            "lote de cambios",
            [](FormModel &m) {
                LoteCambios lote(m);
                m.EliminarFila(kTabla, 0);
                m.InsertarFila(kTabla, 2, {"d"});
                m.EstablecerCelda(kTabla, 0, 0, "B");
            },
            "B c d", "todas 0+3", 1);
    }
    void operaciones()
    {
        QFETCH(Operacion, operacion);
        FormModel m;
        Abc(m);
        QSignalSpy filas(&m, &FormModel::CambioFilas);
        QSignalSpy cambios(&m, &FormModel::Cambio);
        operacion(m);
        QTEST(Primeras(m), "filas");
        QTEST(Filas(filas), "avisos");
        int celdas = 0;
        for (const QList<QVariant> &a : cambios)
            celdas += a[1].value<Aspecto>() == Aspecto::Celdas;
        QTEST(celdas, "celdas");
    }

    void filasQueNoExisten()
    {
        FormModel m;
        Abc(m);
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, m.EliminarFila(kTabla, 3));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, m.InsertarFila(kTabla, 4));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, m.EstablecerFila(kTabla, -1, {}));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, m.EstablecerCeldas(QStringLiteral("Enombre"), {}));
        QCOMPARE(Primeras(m), QStringLiteral("a b c"));
        // Cells are cut or padded to the columns.
        m.EstablecerFila(kTabla, 0, QStringList(m.Columnas(kTabla) + 3, QStringLiteral("x")));
        QCOMPARE(m.Fila(kTabla, 0).size(), m.Columnas(kTabla));
        QCOMPARE(m.Fila(kTabla, 1).size(), m.Columnas(kTabla));
    }

    // The last row of a grid is emptied, never removed; the current row follows a shorter grid.
    void eliminarLaUnicaFilaYFilaActual()
    {
        FormModel m;
        Abc(m);
        m.EstablecerFilaActual(kTabla, 2);
        m.EliminarFila(kTabla, 2);
        QCOMPARE(m.FilaActual(kTabla), 1);
        m.EliminarFila(kTabla, 0);
        m.EliminarFila(kTabla, 0);
        QCOMPARE(m.Filas(kTabla), 1);
        QCOMPARE(Primeras(m), QStringLiteral("-"));
        QCOMPARE(m.FilaActual(kTabla), 0);
    }

    // A batch tells each field and aspect once, in the order first changed, when the outermost
    // batch ends; nothing while it lives; and also when it ends by an exception.
    void loteAgrupaYTerminaSiempre()
    {
        FormModel m;
        QStringList vistos;
        connect(&m, &FormModel::Cambio, this, [&](const QString &n, Aspecto a) {
            vistos << n + QLatin1Char(':') + QString::number(static_cast<int>(a));
        });
        try {
            LoteCambios fuera(m);
            m.EstablecerTexto("Enombre", "A");
            {
                LoteCambios dentro(m);
                m.EstablecerCelda(kTabla, 0, 0, "x");
                m.EstablecerTexto("Enombre", "B");
            }
            QVERIFY(vistos.isEmpty());
            m.EstablecerCelda(kTabla, 0, 5, "y");
            throw std::runtime_error("a mitad");
        } catch (const std::runtime_error &) {
        }
        const QString texto = QString::number(static_cast<int>(Aspecto::Texto));
        const QString celdas = QString::number(static_cast<int>(Aspecto::Celdas));
        QCOMPARE(vistos, (QStringList{"Enombre:" + texto, "Scapital:" + celdas}));
        QCOMPARE(m.Texto("Enombre"), QStringLiteral("B"));
        QCOMPARE(m.Filas(kTabla), 6);
        // After the batch every change is told at once again.
        vistos.clear();
        m.EstablecerTexto("Enombre", "C");
        QCOMPARE(vistos.size(), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaTablas)
#include "test_tablas.moc"
