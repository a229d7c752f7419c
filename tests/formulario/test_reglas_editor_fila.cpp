// The row editors' rules without widgets: the exit checks of their edits and the accept steps
// (required edits, duplicate keys, where the row goes, the limits).
#include "common/Error.h"
#include "common/Mensajes.h"
#include "formulario/FormModel.h"
#include "formulario/ReglasEditorFila.h"
#include "validadores/Avisos.h"

#include <QtTest>

namespace {

// Fixed "today" handed to ComprobarCampo, so the date rows do not depend on the clock: 10/05/2026
// is accepted and 11/05/2026 is refused as later than today.
const QDate kHoy(2026, 5, 10);

// Turns a ResultadoAceptar into one comparable string: the state word, then the field when one is
// named, then, for a written row only, its index and " limite" when the limit was reached. For
// example, a duplicate NIF gives "duplicado Enif" and the 32nd administrator gives "escrita 31
// limite".
QString Estado(const ResultadoAceptar &r)
{
    // Indexed by the numeric value of r.estado, so this order has to match the ResultadoAceptar
    // states.
    static const char *kEstados[] = {"falta", "duplicado", "limite", "escrita"};
    QString s = QLatin1String(kEstados[r.estado]);
    if (!r.campo.isEmpty())
        s += QLatin1Char(' ') + r.campo;
    // When the limit is not reached, %2 is an empty string, so a plain write reads "escrita 2"
    // with no trailing space.
    if (r.estado == ResultadoAceptar::Escrita)
        s += QStringLiteral(" %1%2").arg(r.fila).arg(r.limiteAlcanzado ? QStringLiteral(" limite") : QString());
    return s;
}

// A table of `n` administrators with NIFs 1R, 2W, 3A... (valid NIFs of numbers 1..n).
void Administradores(FormModel &m, int n)
{
    // The letter is taken at i % 23, so 1 picks 'R' and 2 picks 'W'. Past 22 the index wraps: 23
    // picks 'T'.
    static const QString kLetras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    QList<QStringList> filas;
    for (int i = 1; i <= n; ++i)
        filas << QStringList{QStringLiteral("Ap%1").arg(i), QStringLiteral("N%1").arg(i), "Vocal",
                             QString::number(i) + kLetras[i % 23]};
    // Replaces the whole Scadmin table. With n = 0 the list is empty, which leaves one blank row,
    // as the row count check in aceptar relies on.
    m.EstablecerCeldas("Scadmin", filas);
}

} // namespace

// Each slot ending in _data builds a table of rows, and the slot of the same name runs once per
// row with QFETCH/QTEST reading its columns.
class PruebaReglasEditorFila : public QObject {
    Q_OBJECT
private slots:
    // ComprobarCampo both returns a message (empty when the text is accepted) and may rewrite its
    // text argument, so each row gives the expected message and the text expected afterwards.
    void comprobarCampo_data()
    {
        // The check is stored as an int so the enum needs no metatype; comprobarCampo casts it
        // back.
        QTest::addColumn<int>("comprobacion");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("normal"); // the text afterwards
        using C = ComprobacionCampo;
        const QString nif = QStringLiteral("Debe indicar un NIF o NIE válido.");
        const QString fecha = QStringLiteral("Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000");
        // Dots and the dash are dropped and the letter is upper-cased; the normalized NIF is
        // accepted with an empty message.
        QTest::newRow("NIF normalizado") << int(C::NifNie) << "12.345.678-z"
                                         << ""
                                         << "12345678Z";
        // The letter does not match the number: refused, and the text is left as typed.
        QTest::newRow("NIF mal") << int(C::NifNie) << "12345678A" << nif << "12345678A";
        // The NIF/NIE check refuses a CIF that NifNieCif accepts in the next row.
        QTest::newRow("CIF en NIF") << int(C::NifNie) << "B12345674" << nif << "B12345674";
        QTest::newRow("CIF en NIF/CIF") << int(C::NifNieCif) << "b-12345674"
                                        << ""
                                        << "B12345674";
        QTest::newRow("NIF/CIF mal") << int(C::NifNieCif) << "B1234567X"
                                     << "Debe indicar un NIF o NIE o CIF válido."
                                     << "B1234567X";
        // A refused percentage keeps the text as typed.
        QTest::newRow("porcentaje 150") << int(C::Porcentaje) << "150"
                                        << "Debe indicar un porcentaje válido."
                                        << "150";
        // Accepted percentages are rewritten with two decimals and a comma: 45,5 becomes 45,50 and
        // 100 becomes 100,00.
        QTest::newRow("porcentaje 45,5") << int(C::Porcentaje) << "45,5"
                                         << ""
                                         << "45,50";
        QTest::newRow("porcentaje 100") << int(C::Porcentaje) << "100"
                                        << ""
                                        << "100,00";
        // Empty text passes the check unchanged; required fields are enforced elsewhere, by
        // AceptarFila.
        QTest::newRow("porcentaje vacío") << int(C::Porcentaje) << ""
                                          << ""
                                          << "";
        // Day and month are padded to two digits, and the dashes become slashes.
        QTest::newRow("fecha corta") << int(C::Fecha) << "1-2-2003"
                                     << ""
                                     << "01/02/2003";
        QTest::newRow("fecha de hoy") << int(C::Fecha) << "10/05/2026"
                                      << ""
                                      << "10/05/2026";
        QTest::newRow("fecha de mañana") << int(C::Fecha) << "11/05/2026"
                                         << "La fecha no debe ser posterior a la fecha de hoy."
                                         << "11/05/2026";
        // Well-formed but 31 February does not exist, so the format message is returned.
        QTest::newRow("no es fecha") << int(C::Fecha) << "31/02/2020" << fecha << "31/02/2020";
        QTest::newRow("fecha vacía") << int(C::Fecha) << ""
                                     << ""
                                     << "";
    }
    void comprobarCampo()
    {
        QFETCH(int, comprobacion);
        QFETCH(QString, texto);
        // MostrarAvisos() stays false while this guard lives, so ComprobarCampo runs with warnings
        // off.
        MostrarAvisosTemporal sinAvisos(false);
        QTEST(ComprobarCampo(static_cast<ComprobacionCampo>(comprobacion), texto, kHoy), "mensaje");
        // texto was passed by reference, so this compares the normalized form.
        QTEST(texto, "normal");
    }

    void aceptar_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<int>("filas"); // administrators / deeds already there
        QTest::addColumn<QStringList>("valores");
        // With modificar false the row is inserted. With two rows and -2, the result is row 2, the
        // end of the table.
        QTest::addColumn<int>("filaEdicion");
        QTest::addColumn<bool>("modificar");
        QTest::addColumn<QString>("resultado");
        const QString adm = QStringLiteral("TFadministradores");
        // An empty table takes its first row at row 0 whatever the row index says.
        QTest::newRow("tabla vacía, -2") << adm << 0 << QStringList{"A", "B", "C", "1R"} << -2 << false << "escrita 0";
        QTest::newRow("tabla vacía, -1") << adm << 0 << QStringList{"A", "B", "C", "1R"} << -1 << false << "escrita 0";
        QTest::newRow("añadir") << adm << 2 << QStringList{"A", "B", "C", "5M"} << -2 << false << "escrita 2";
        // Both the charge and the NIF are empty, yet the result names only Ecargo: the first
        // missing required edit decides.
        QTest::newRow("falta el cargo") << adm << 2 << QStringList{"A", "B", "", ""} << -2 << false << "falta Ecargo";
        // 2W is the NIF of row index 1 (i = 2 in Administradores).
        QTest::newRow("NIF repetido") << adm << 2 << QStringList{"A", "B", "C", "2W"} << -2 << false
                                      << "duplicado Enif";
        // Right after inserting, FilaEdicion names the new row, but insert mode skips no row.
        QTest::newRow("NIF repetido de la fila recién escrita")
            << adm << 2 << QStringList{"A", "B", "C", "2W"} << 1 << false << "duplicado Enif";
        // Row 1 keeps its own NIF 2W. In modify mode the edited row is left out of the key
        // comparison, so this is no duplicate.
        QTest::newRow("modificar sin cambiar el NIF")
            << adm << 2 << QStringList{"X", "B", "C", "2W"} << 1 << true << "escrita 1";
        // 1R belongs to row 0, which is not the row being edited.
        QTest::newRow("modificar con el NIF de otra fila")
            << adm << 2 << QStringList{"X", "B", "C", "1R"} << 1 << true << "duplicado Enif";
        // 31 rows exist, so the new row lands at index 31. That 32nd row reaches the limit, and
        // the result carries the flag.
        QTest::newRow("el 32º administrador")
            << adm << 31 << QStringList{"A", "B", "C", "99999999R"} << -2 << false << "escrita 31 limite";
        // With 32 rows an insert is refused with no field named, and the table is left as it was.
        QTest::newRow("más allá del límite")
            << adm << 32 << QStringList{"A", "B", "C", "99999999R"} << -2 << false << "limite";
        // Modifying is still allowed at the limit. 1R is row 0's own NIF, and the flag is set
        // because the count is still 32.
        QTest::newRow("modificar en el límite")
            << adm << 32 << QStringList{"A", "B", "C", "1R"} << 0 << true << "escrita 0 limite";
    }
    void aceptar()
    {
        QFETCH(QString, clase);
        QFETCH(int, filas);
        QFETCH(QStringList, valores);
        QFETCH(int, filaEdicion);
        QFETCH(bool, modificar);
        FormModel m;
        Administradores(m, filas);
        // Snapshot taken before AceptarFila, so a refused accept can be shown to change no cell.
        const QList<QStringList> antes = m.Celdas("Scadmin");
        const ResultadoAceptar r = AceptarFila(m, DefinicionEditor(clase), valores, filaEdicion, modificar);
        QTEST(Estado(r), "resultado");
        if (r.estado != ResultadoAceptar::Escrita) {
            QCOMPARE(m.Celdas("Scadmin"), antes);
            return;
        }
        // All four Scadmin columns come from the editor, so the stored row equals the edited
        // values exactly.
        QCOMPARE(m.Fila("Scadmin", r.fila), valores);
        // A successful accept also makes the written row the table's current row.
        QCOMPARE(m.FilaActual("Scadmin"), r.fila);
        // An empty table already holds one blank row, which the first accept fills: 0 rows gives
        // 1. Adding to 2 rows gives 3, and modifying keeps the count.
        QCOMPARE(m.Filas("Scadmin"), std::max(filas, 1) + (modificar || filas == 0 ? 0 : 1));
    }

    // Deeds are the same when description and date both are; the attorneys' hidden columns are
    // never written.
    void escriturasYApoderados()
    {
        FormModel m;
        const DefinicionEditorFila &e = DefinicionEditor("TFCaracjuridicas");
        m.EstablecerCeldas("Sescrituras", {{"Constitución", "01/01/2000"}, {"Ampliación", "02/02/2002"}});
        // Same description and date as row 1. Insert mode skips no row, so this is a duplicate
        // even though filaEdicion is 1.
        QCOMPARE(Estado(AceptarFila(m, e, {"Ampliación", "02/02/2002"}, 1, false)),
                 QStringLiteral("duplicado Edeescritura"));
        // Only the date differs, so the deed is not a duplicate and is appended at index 2.
        QCOMPARE(Estado(AceptarFila(m, e, {"Ampliación", "03/03/2003"}, 1, false)), QStringLiteral("escrita 2"));
        // In modify mode row 1 is excluded from the comparison, so its own values write back.
        QCOMPARE(Estado(AceptarFila(m, e, {"Ampliación", "02/02/2002"}, 1, true)), QStringLiteral("escrita 1"));

        const DefinicionEditorFila &a = DefinicionEditor("TFapoderados");
        // Six stored cells. The editor's four values go to columns 0, 1, 3 and 4, and columns 2
        // and 5 are not in the editor.
        m.EstablecerCeldas("Sapoderados", {{"P", "Q", "oculto", "1R", "01/01/2001", "verificado"}});
        QCOMPARE(Estado(AceptarFila(m, a, {"X", "Y", "1R", "02/02/2002"}, 0, true)), QStringLiteral("escrita 0"));
        // The edited cells changed, and "oculto" and "verificado" kept their places.
        QCOMPARE(m.Fila("Sapoderados", 0), (QStringList{"X", "Y", "oculto", "1R", "02/02/2002", "verificado"}));
    }

    // 'sin' is the largest row count below each limit, so the limits are sin + 1: 32
    // administrators, 31 attorneys, 11 directors, 32 holders and 25 deeds.
    void limites_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<int>("sin"); // the last row count below the limit
        QTest::newRow("administradores") << "TFadministradores" << 31;
        QTest::newRow("apoderados") << "TFapoderados" << 30;
        QTest::newRow("directores") << "TFDireccion" << 10;
        QTest::newRow("titulares") << "TFCapitalSocial" << 31;
        QTest::newRow("escrituras") << "TFCaracjuridicas" << 24;
    }
    void limites()
    {
        QFETCH(QString, clase);
        QFETCH(int, sin);
        const DefinicionEditorFila &d = DefinicionEditor(clase);
        // One row below the limit is not reached, and at the limit it is, so an off-by-one in
        // either direction fails.
        QVERIFY(!LimiteAlcanzado(d, sin));
        QVERIFY(LimiteAlcanzado(d, sin + 1));
    }

    // A class with no editor definition throws ErrorVelmoran instead of returning a reference.
    void claseDesconocida() { QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, DefinicionEditor("TFnada")); }
};

// Runs the tests under a QCoreApplication with no widgets. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(PruebaReglasEditorFila)
#include "test_reglas_editor_fila.moc"
