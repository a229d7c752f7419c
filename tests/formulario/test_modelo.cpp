// The form model without widgets: notification rules, grids, up-downs, names, and the
// operations that enable and disable fields.
#include "common/Error.h"
#include "formulario/FormModel.h"
#include "formulario/Habilitacion.h"
#include "formulario/InterfazUsuario.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

// Lets an Aspecto ride inside a QVariant, so Avisos can read the second recorded argument with
// value<Aspecto>(). QSignalSpy records only arguments of registered types, which is why
// initTestCase also calls qRegisterMetaType.
Q_DECLARE_METATYPE(Aspecto)

namespace {

using Operacion = std::function<void(FormModel &)>;

// Records what the rules ask of the user.
struct InterfazGrabada : InterfazUsuario {
    // Names of the fields the code asked to focus, in call order; habilitarPanel clears it between
    // steps so each step's requests are seen alone.
    QStringList focos;
    QStringList mensajes;
    void Informar(const QString &t) override { mensajes << t; }
    // Records the question like Informar and always answers yes, so any rule that asks for
    // confirmation here takes its accepting branch.
    bool Confirmar(const QString &t) override
    {
        mensajes << t;
        return true;
    }
    void PedirFoco(const QString &n) override { focos << n; }
};

// Turns each recorded Cambio emission into "name:number", with the field name from the first
// argument and the Aspecto as an integer from the second. A whole run of notifications can then be
// compared, in order, as one QStringList; a Texto change of Enombre becomes "Enombre:" followed by
// the integer of Aspecto::Texto.
QStringList Avisos(const QSignalSpy &espia)
{
    QStringList avisos;
    for (const QList<QVariant> &a : espia)
        avisos << a[0].toString() + QLatin1Char(':') + QString::number(static_cast<int>(a[1].value<Aspecto>()));
    return avisos;
}

// Builds one expected notification in the same "name:number" form that Avisos produces, so
// expected and recorded lists compare directly.
QString Aviso(const char *nombre, Aspecto a)
{
    return QString::fromLatin1(nombre) + QLatin1Char(':') + QString::number(static_cast<int>(a));
}

} // namespace

class PruebaModelo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<Aspecto>(); }

    // Every change is told once, whoever made it; a value equal to the current one tells nothing.
    void notificaciones_data()
    {
        // Each row pairs an operation on a fresh model with the exact, ordered list of
        // notifications it must cause; an empty list means nothing may be emitted.
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<QStringList>("esperados");
        auto fila = [](const char *n, Operacion o, QStringList e) { QTest::newRow(n) << o << e; };
        fila("texto nuevo", [](FormModel &m) { m.EstablecerTexto("Enombre", "ACME"); },
             {Aviso("Enombre", Aspecto::Texto)});
        // Expects nothing, so Enombre starts with empty text.
        fila("texto igual", [](FormModel &m) { m.EstablecerTexto("Enombre", ""); }, {});
        fila("texto dos veces igual",
             [](FormModel &m) {
                 // The second identical call finds the value already there, so only the first call
                 // is told.
                 m.EstablecerTexto("Ecp", "28001");
                 m.EstablecerTexto("Ecp", "28001");
             },
             {Aviso("Ecp", Aspecto::Texto)});
        // Expects nothing, so Cautorizajunta starts marked; removing the mark in the next row is
        // told as Marcado.
        fila("marca inicial repetida", [](FormModel &m) { m.EstablecerMarcado("Cautorizajunta", true); }, {});
        fila("marca quitada", [](FormModel &m) { m.EstablecerMarcado("Cautorizajunta", false); },
             {Aviso("Cautorizajunta", Aspecto::Marcado)});
        // Choosing an element of a list also changes its text: two notices, Indice before Texto.
        fila("elemento de lista cambia también el texto", [](FormModel &m) { m.EstablecerIndice("AB", 0); },
             {Aviso("AB", Aspecto::Indice), Aviso("AB", Aspecto::Texto)});
        // Expects nothing, so Ctvia starts at element 6.
        fila("elemento de lista igual", [](FormModel &m) { m.EstablecerIndice("Ctvia", 6); }, {});
        // The reverse path: setting a list's text picks the matching element and is told in the
        // same order as choosing the element.
        fila("texto de lista elige el elemento", [](FormModel &m) { m.EstablecerTexto("Ctvia", "Plaza"); },
             {Aviso("Ctvia", Aspecto::Indice), Aviso("Ctvia", Aspecto::Texto)});
        fila("habilitar lo habilitado", [](FormModel &m) { m.EstablecerHabilitado("Enombre", true); }, {});
        fila("deshabilitar", [](FormModel &m) { m.EstablecerHabilitado("Enombre", false); },
             {Aviso("Enombre", Aspecto::Habilitado)});
        fila("ocultar", [](FormModel &m) { m.EstablecerVisible("Enumtratc4", false); },
             {Aviso("Enumtratc4", Aspecto::Visible)});
        fila("color igual", [](FormModel &m) { m.EstablecerColor("Enombre", kColorEditable); }, {});
        fila("color de foco", [](FormModel &m) { m.EstablecerColor("Enombre", kColorFoco); },
             {Aviso("Enombre", Aspecto::Color)});
        // Arguments are name, column, row, value. An empty value at row 3, past the last row, adds
        // nothing and tells nothing; the next row's non-empty value at row 2 grows the table and
        // is told once, as Celdas.
        fila("celda vacía fuera de las filas", [](FormModel &m) { m.EstablecerCelda("Scapital", 1, 3, ""); }, {});
        fila("celda más allá añade filas", [](FormModel &m) { m.EstablecerCelda("Scapital", 1, 2, "B12345678"); },
             {Aviso("Scapital", Aspecto::Celdas)});
        // Row 5 is brought down to the last row, and nothing is told, so on a fresh model that row
        // is already the current one.
        fila("fila actual fuera de la tabla se queda en la última",
             [](FormModel &m) { m.EstablecerFilaActual("Scapital", 5); }, {});
        // Expects nothing, so UpDown1 starts at position 0.
        fila("posición igual", [](FormModel &m) { m.EstablecerPosicion("UpDown1", 0); }, {});
        fila("límites", [](FormModel &m) { m.EstablecerLimites("UpDown1", 2000, 2020); },
             {Aviso("UpDown1", Aspecto::Limites)});
    }
    void notificaciones()
    {
        QFETCH(Operacion, operacion);
        QFETCH(QStringList, esperados);
        FormModel modelo;
        // The spy is attached before the operation, so only the operation's notices are counted.
        QSignalSpy espia(&modelo, &FormModel::Cambio);
        operacion(modelo);
        QCOMPARE(Avisos(espia), esperados);
    }

    // The maximum length limits typing only: a value set by code or loaded is kept whole.
    void textoLargoNoSeCorta()
    {
        FormModel modelo;
        // Eighty characters against a definition maximum of 60.
        const QString largo(80, QLatin1Char('X'));
        modelo.EstablecerTexto("Enombre", largo);
        QCOMPARE(modelo.Texto("Enombre"), largo);
        // The definition still says 60, so the whole value is kept although it exceeds the
        // maximum.
        QCOMPARE(modelo.Campo("Enombre").definicion->maximo, 60);
    }

    // An up-down's rule may refuse a position: nothing changes and nothing is told.
    void posicionRechazada()
    {
        FormModel modelo;
        // Limits are set first, so an out-of-range request is clamped to 2030 before the rule sees
        // it.
        modelo.EstablecerLimites("UDE3aano1", 2000, 2030);
        QList<int> pedidas;
        // The rule records every position it is asked about and accepts only up to 2020.
        modelo.EstablecerReglaPosicion("UDE3aano1", [&](int nueva) {
            pedidas << nueva;
            return nueva <= 2020;
        });
        QSignalSpy espia(&modelo, &FormModel::Cambio);
        // EstablecerPosicion returns whether the rule accepted; the refused 2025 leaves the
        // position at 2010.
        QVERIFY(modelo.EstablecerPosicion("UDE3aano1", 2010));
        QVERIFY(!modelo.EstablecerPosicion("UDE3aano1", 2025));
        QCOMPARE(modelo.Posicion("UDE3aano1"), 2010);
        // Out of bounds is brought into them before the rule is asked.
        QVERIFY(!modelo.EstablecerPosicion("UDE3aano1", 2100));
        // The rule saw 2030, not 2100, which proves clamping happens before asking.
        QCOMPARE(pedidas, QList<int>({2010, 2025, 2030}));
        // Only the accepted move to 2010 is told; both refusals are silent.
        QCOMPARE(Avisos(espia), QStringList{Aviso("UDE3aano1", Aspecto::Posicion)});
    }

    void tablaSiempreConUnaFila()
    {
        FormModel modelo;
        // A fresh grid has one row of 14 columns.
        QCOMPARE(modelo.Filas("Sexperiencia"), 1);
        QCOMPARE(modelo.Columnas("Sexperiencia"), 14);
        // Writing column 13 at row 3 grows the grid to 4 rows.
        modelo.EstablecerCelda("Sexperiencia", 13, 3, "1.000,00");
        QCOMPARE(modelo.Filas("Sexperiencia"), 4);
        modelo.EstablecerFilaActual("Sexperiencia", 3);
        // Asking for 0 rows leaves one row, puts the current row back at 0 and empties its cells.
        modelo.EstablecerFilas("Sexperiencia", 0);
        QCOMPARE(modelo.Filas("Sexperiencia"), 1);
        QCOMPARE(modelo.FilaActual("Sexperiencia"), 0);
        QCOMPARE(modelo.Celda("Sexperiencia", 13, 0), QString());
        // Column 14 is past the last column and raises ErrorVelmoran instead of growing the grid.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, modelo.EstablecerCelda("Sexperiencia", 14, 0, "x"));
    }

    // Names built from a prefix and a number reach every field of a series; unknown names raise.
    void nombresConstruidos_data()
    {
        // Each row gives a prefix and the first and last numbers of its series.
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::newRow("Eadmon") << "Eadmon" << 1 << 5;
        QTest::newRow("Eempresa") << "Eempresa" << 1 << 25;
        QTest::newRow("Edenominacion") << "Edenominacion" << 1 << 9;
        QTest::newRow("E6ano") << "E6ano" << 1 << 10;
        QTest::newRow("Sgrupos") << "Sgrupos" << 1 << 6;
        // The LNIF series starts at 4, so number 3 must not exist either.
        QTest::newRow("LNIF") << "LNIF" << 4 << 19;
        QTest::newRow("Etotaleuros") << "Etotaleuros" << 1 << 3;
    }
    void nombresConstruidos()
    {
        QFETCH(QString, prefijo);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        FormModel modelo;
        for (int n = desde; n <= hasta; ++n)
            QVERIFY2(modelo.Existe(FormModel::Nombre(prefijo, n)), qPrintable(FormModel::Nombre(prefijo, n)));
        // One past each end must not exist, and reading an unknown name throws ErrorVelmoran
        // rather than returning empty text.
        QVERIFY(!modelo.Existe(FormModel::Nombre(prefijo, hasta + 1)));
        QVERIFY(!modelo.Existe(FormModel::Nombre(prefijo, desde - 1)));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, modelo.Texto(FormModel::Nombre(prefijo, hasta + 1)));
    }

    // Every name appears once in the catalogue.
    void nombresUnicos()
    {
        QSet<QString> vistos;
        for (const DefinicionCampo &d : CatalogoCampos()) {
            // A repeated name fails at its second occurrence, with that name as the message.
            QVERIFY2(!vistos.contains(d.nombre), qPrintable(d.nombre));
            vistos.insert(d.nombre);
        }
    }

    // Enabling a panel enables its controls from the last to the second without focus and the
    // first with the focus asked for; disabling empties edits, keeps check marks.
    void habilitarPanel()
    {
        FormModel modelo;
        InterfazGrabada interfaz;
        QSignalSpy espia(&modelo, &FormModel::Cambio);
        // Enabling with an interface asks for focus exactly once, for the panel's first control
        // Encc1.
        HabilitarControl(modelo, &interfaz, "Pccotizacion", true);
        QCOMPARE(interfaz.focos, QStringList{"Encc1"});
        const QStringList hijos = modelo.Hijos("Pccotizacion");
        QCOMPARE(hijos.size(), 25);
        // Every child is enabled, and edits also take the editable colour.
        for (const QString &h : hijos) {
            QVERIFY2(modelo.Habilitado(h), qPrintable(h));
            if (modelo.Campo(h).definicion->tipo == TipoCampo::Edicion)
                QCOMPARE(modelo.Color(h), kColorEditable);
        }
        // The last control is enabled first, the first last.
        const QStringList avisos = Avisos(espia);
        QVERIFY(avisos.indexOf(Aviso("BEfinf5fin", Aspecto::Habilitado))
                < avisos.indexOf(Aviso("Encc1", Aspecto::Habilitado)));

        // Cleared so the disabling call can be checked to ask for no focus at all.
        interfaz.focos.clear();
        HabilitarControl(modelo, &interfaz, "Pccotizacion", false);
        QVERIFY(interfaz.focos.isEmpty());

        // Text is still accepted after HabilitarControl(..., false), which gives
        // DeshabilitarControl something to empty.
        modelo.EstablecerTexto("Encc2", "281234567890");
        DeshabilitarControl(modelo, "Pccotizacion");
        // DeshabilitarControl disables the panel and its children, empties the edit and gives it
        // the disabled colour.
        QVERIFY(!modelo.Habilitado("Pccotizacion"));
        QVERIFY(!modelo.Habilitado("BEfinf3"));
        QCOMPARE(modelo.Texto("Encc2"), QString());
        QCOMPARE(modelo.Color("Encc2"), kColorDeshabilitado);
    }

    void deshabilitarCasillaConservaMarca()
    {
        FormModel modelo;
        // All three check boxes are disabled and take the disabled colour, yet keep their marks.
        DeshabilitarControl(modelo, "pCautorizajunta");
        for (const char *c : {"Cautorizajunta1", "Cautorizajunta2", "Cautorizajunta3"}) {
            QVERIFY(!modelo.Habilitado(c));
            QVERIFY(modelo.Marcado(c));
            QCOMPARE(modelo.Color(c), kColorDeshabilitado);
        }
        InterfazGrabada interfaz;
        // A single field, not a panel, is enabled with the editable colour and asked for focus
        // itself.
        HabilitarControl(modelo, &interfaz, "Efart20", true);
        QVERIFY(modelo.Habilitado("Efart20"));
        QCOMPARE(modelo.Color("Efart20"), kColorEditable);
        QCOMPARE(interfaz.focos, QStringList{"Efart20"});
    }

    // Two models with the same values give the same picture of values; any change shows.
    void fotoValores()
    {
        FormModel a, b;
        // Two fresh models give the same picture.
        QCOMPARE(a.FotoValores(), b.FotoValores());
        b.EstablecerCelda("Scapital", 2, 0, "10");
        QVERIFY(a.FotoValores() != b.FotoValores());
        // Making the same change in a restores equality, so the picture depends only on current
        // values, not on the order of changes.
        a.EstablecerCelda("Scapital", 2, 0, "10");
        QCOMPARE(a.FotoValores(), b.FotoValores());
        // Check marks are part of the picture as well as cells.
        a.EstablecerMarcado("Csoli1", true);
        QVERIFY(a.FotoValores() != b.FotoValores());
    }
};

QTEST_GUILESS_MAIN(PruebaModelo)
#include "test_modelo.moc"
