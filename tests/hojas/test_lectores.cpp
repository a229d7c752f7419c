// Reading spreadsheets into rows of text: .xlsx (shared and inline strings, numbers and dates as
// a person sees them), .ods, .csv, and malformed or hostile workbooks that must fail cleanly.
#include "LibrosPrueba.h"
#include "common/Error.h"
#include "hojas/LectorHojas.h"

#include <QTemporaryDir>
#include <QtTest>

// Tests LeerHoja on each workbook format, together with its helpers TextoDeNumero, PartirCsv and
// FormatoDeRuta. Workbooks are built in m_dir: .xlsx through CrearXlsxTexto or libxlsxwriter, and
// .ods files and hand-made .xlsx parts through CrearZip. The .xls file comes from the source tree.
// Every Hoja is a list of text rows in which numbers, dates and booleans take Spanish display
// forms, with a decimal comma, dd/mm/yyyy dates and VERDADERO. Malformed files go through Rechaza,
// which requires an ErrorVelmoran whose message holds a given piece of text.
class PruebaLectores : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Ruta(const QString &nombre) { return m_dir.filePath(nombre); }

    // The reader must refuse the file with ErrorVelmoran whose message holds `trozo`.
    void Rechaza(const QString &ruta, const QString &trozo)
    {
        // QFAIL and QVERIFY2 return only from this helper. The test is still marked as failed, and
        // the calling slot goes on to its next case.
        try {
            LeerHoja(ruta);
            QFAIL(qPrintable(QStringLiteral("se leyó %1").arg(ruta)));
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(trozo), qPrintable(e.mensaje()));
        }
    }

private slots:
    void xlsxTextosCompartidosYEnLinea()
    {
        // The rows include an empty row, an empty middle cell, non-ASCII text, and texts that look
        // like a formula or like a number with leading zeros. All of these must come back exactly
        // as written.
        const QList<QStringList> filas{{QStringLiteral("Título")},
                                       {},
                                       {QStringLiteral("A"), QStringLiteral("B")},
                                       {QStringLiteral("1"), QString(), QStringLiteral("ñandú €")},
                                       {QStringLiteral("=1+1"), QStringLiteral("007")}};
        // The same rows are written once through a shared-string table and once as inline strings,
        // and both versions must read the same.
        for (bool enLinea : {false, true}) {
            const QString ruta = Ruta(enLinea ? QStringLiteral("enlinea.xlsx") : QStringLiteral("compartidos.xlsx"));
            QVERIFY(CrearXlsxTexto(ruta, filas, enLinea));
            const Hoja hoja = LeerHoja(ruta);
            QCOMPARE(hoja.size(), 5);
            QCOMPARE(hoja[0], QStringList{QStringLiteral("Título")});
            QVERIFY(hoja[1].isEmpty());
            // The empty middle cell stays in place as an empty string instead of being dropped.
            QCOMPARE(hoja[3], (QStringList{QStringLiteral("1"), QString(), QStringLiteral("ñandú €")}));
            QCOMPARE(hoja[4], (QStringList{QStringLiteral("=1+1"), QStringLiteral("007")}));
        }
    }

    // Numbers read as the cell format shows them; dates as dd/mm/yyyy.
    void xlsxNumerosYFechas()
    {
        const QString ruta = Ruta(QStringLiteral("numeros.xlsx"));
        lxw_workbook *libro = workbook_new(QFile::encodeName(ruta).constData());
        lxw_worksheet *hoja = workbook_add_worksheet(libro, nullptr);
        auto formato = [&](const char *codigo) {
            lxw_format *f = workbook_add_format(libro);
            format_set_num_format(f, codigo);
            return f;
        };
        lxw_format *fecha = formato("dd/mm/yyyy"), *ceros = formato("00"), *miles = formato("#,##0.00"),
                   *fechaLarga = formato("d \"de\" mmmm \"de\" yyyy"), *integrado = workbook_add_format(libro);
        // Built-in format 14 is the standard short date of the xlsx format, so this cell has a
        // date format without any custom code.
        format_set_num_format_index(integrado, 14);
        // Every cell is on row 3, so rows 0–2 come back empty and the sheet has exactly 4 rows.
        worksheet_write_number(hoja, 3, 0, 1000, nullptr);
        worksheet_write_number(hoja, 3, 1, 1.5, nullptr);
        worksheet_write_number(hoja, 3, 2, 1, ceros);
        worksheet_write_number(hoja, 3, 3, 1234.5, miles);
        worksheet_write_number(hoja, 3, 4, -3, nullptr);
        // A twelve-digit integer must print whole, not in exponent form.
        worksheet_write_number(hoja, 3, 5, 123456789012.0, nullptr);
        lxw_datetime d{2003, 2, 1, 0, 0, 0};
        worksheet_write_datetime(hoja, 3, 6, &d, fecha);
        // The month name and quoted words of the long format are not reproduced: any date format
        // reads as dd/mm/yyyy.
        worksheet_write_number(hoja, 3, 7, 37653, fechaLarga); // 01/02/2003
        // The .75 fraction is 18:00 on the same day, and the date text drops the time.
        worksheet_write_number(hoja, 3, 8, 37653.75, integrado);
        worksheet_write_boolean(hoja, 3, 9, 1, nullptr);
        QCOMPARE(workbook_close(libro), LXW_NO_ERROR);
        const Hoja leida = LeerHoja(ruta);
        QCOMPARE(leida.size(), 4);
        // General numbers use a decimal comma (1.5 gives "1,5"), and "00" pads 1 to "01". With
        // "#,##0.00", 1234.5 gives "1.234,50", with a dot for thousands and a comma for decimals.
        QCOMPARE(leida[3],
                 (QStringList{QStringLiteral("1000"), QStringLiteral("1,5"), QStringLiteral("01"),
                              QStringLiteral("1.234,50"), QStringLiteral("-3"), QStringLiteral("123456789012"),
                              QStringLiteral("01/02/2003"), QStringLiteral("01/02/2003"), QStringLiteral("01/02/2003"),
                              QStringLiteral("VERDADERO")}));
    }

    // The old binary workbook (tests/data/hojas/personal.xls, made by crear_xls.py beside it).
    // FreeXL does not give number formats: numbers read in the general form, dates as dates.
    void xls()
    {
        const Hoja hoja = LeerHoja(QStringLiteral(VELMORAN_SOURCE_DIR "/tests/data/hojas/personal.xls"));
        QCOMPARE(hoja.size(), 5);
        QCOMPARE(hoja[0].value(0), QStringLiteral("Plantilla de medios personales de la empresa. Anexo"));
        QVERIFY(hoja[1].isEmpty());
        QCOMPARE(hoja[2].value(10), QStringLiteral("TITULACION"));
        QCOMPARE(hoja[3],
                 (QStringList{"1", "12345678Z", "281234567890", QStringLiteral("GARCÍA LÓPEZ"),
                              QStringLiteral("ANA ÑÚÑEZ"), "01", "A", "INGENIERA", "2431", "12", "1"}));
        // Without number formats, 2.5 prints in the general form "2,5", while the date cell still
        // prints as a date.
        QCOMPARE(hoja[4], (QStringList{QStringLiteral("2,5"), QStringLiteral("01/02/2003"), QStringLiteral("7")}));
    }

    void textoDeNumero_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("texto");
        // An empty format and "General" both give the general form, so 7.0 prints as "7" with no
        // decimals.
        QTest::newRow("general entero") << 7.0 << QString() << "7";
        QTest::newRow("general decimal") << 0.25 << "General"
                                         << "0,25";
        QTest::newRow("tres ceros") << 7.0 << "000"
                                    << "007";
        // A percent sign scales the value by 100, so 0.5 gives "50%".
        QTest::newRow("porcentaje") << 0.5 << "0%"
                                    << "50%";
        QTest::newRow("negativo con miles") << -1234567.0 << "#,##0"
                                            << "-1.234.567";
        // Serial day 1 is the first day of the 1900 date system.
        QTest::newRow("fecha 1900") << 1.0 << "dd/mm/yyyy"
                                    << "01/01/1900";
        // A format with only time codes is not taken as a date, so 0.5 prints as a plain number.
        QTest::newRow("hora no es fecha") << 0.5 << "hh:mm"
                                          << "0,5";
        // Quoted literal text in the format is not printed; only the number appears.
        QTest::newRow("texto entre comillas no cuenta") << 3.0 << "0\" días\""
                                                        << "3";
    }
    void textoDeNumero()
    {
        QFETCH(double, valor);
        QFETCH(QString, formato);
        QFETCH(QString, texto);
        QCOMPARE(TextoDeNumero(valor, formato), texto);
    }

    void ods()
    {
        // Row repeats are expanded only where they are needed. The doubled empty row gives two
        // empty rows, but the trailing block of 1048000 empty rows adds nothing, so the sheet has
        // 4 rows. Column repeats copy the cell, so an "x" repeated twice gives two "x" cells.
        // Hoja2 is never read.
        const QByteArray contenido
            = "<?xml version=\"1.0\"?><office:document-content "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
              "<table:table table:name=\"Hoja1\">"
              "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Título</text:p></table:table-cell></table:table-row>"
              "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
              "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>01</text:p></table:table-cell>"
              "<table:table-cell table:number-columns-repeated=\"2\"/>"
              "<table:table-cell office:value-type=\"date\" office:date-value=\"2003-02-01\"><text:p>1 feb. 2003</text:p></table:table-cell>"
              "<table:table-cell><text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c</text:p></table:table-cell>"
              "<table:table-cell table:number-columns-repeated=\"2\"><text:p>x</text:p></table:table-cell>"
              "</table:table-row>"
              "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell/></table:table-row>"
              "</table:table>"
              "<table:table table:name=\"Hoja2\"><table:table-row><table:table-cell><text:p>otra</text:p></table:table-cell></table:table-row></table:table>"
              "</office:spreadsheet></office:body></office:document-content>";
        const QString ruta = Ruta(QStringLiteral("libro.ods"));
        // The mimetype entry comes first, as in a real .ods package.
        QVERIFY(CrearZip(ruta,
                         {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                          {QStringLiteral("content.xml"), contenido}}));
        const Hoja hoja = LeerHoja(ruta);
        QCOMPARE(hoja.size(), 4);
        QCOMPARE(hoja[0], QStringList{QStringLiteral("Título")});
        QVERIFY(hoja[1].isEmpty() && hoja[2].isEmpty());
        // The float cell keeps its displayed text "01" rather than its value 1. The date cell uses
        // date-value, not its displayed "1 feb. 2003". text:s with c="2" gives two spaces, and the
        // two paragraphs are joined by a newline.
        QCOMPARE(hoja[3],
                 (QStringList{QStringLiteral("01"), QString(), QString(), QStringLiteral("01/02/2003"),
                              QStringLiteral("a  b\nc"), QStringLiteral("x"), QStringLiteral("x")}));
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("registros");
        // Input with no byte-order mark whose bytes are not valid UTF-8 is decoded as code page
        // 1252, as the row's name says, and CRLF ends each record.
        QTest::newRow("1252 y CRLF") << QByteArray("a;b\r\n\xF1;\x80\r\n")
                                     << QList<QStringList>{{"a", "b"}, {QStringLiteral("ñ"), QStringLiteral("€")}};
        // The UTF-8 byte-order mark is dropped, and the rest is read as UTF-8.
        QTest::newRow("UTF-8 con marca") << QByteArray("\xEF\xBB\xBF\xC3\xB1;x\n")
                                         << QList<QStringList>{{QStringLiteral("ñ"), "x"}};
        // Quoted fields keep their separators and newlines, and a doubled quote inside them stands
        // for a single quote.
        QTest::newRow("comillas") << QByteArray("\"a;b\";\"di \"\"hola\"\"\";\"dos\nlineas\"\n")
                                  << QList<QStringList>{{"a;b", "di \"hola\"", "dos\nlineas"}};
        // An empty line is a record with one empty field. The final newline ends the last record
        // without starting a fifth one.
        QTest::newRow("línea vacía en medio y al final")
            << QByteArray("a\n\nb\n\n") << QList<QStringList>{{"a"}, {""}, {"b"}, {""}};
        // Trailing separators give empty fields, and the end of the input closes the record even
        // without a newline.
        QTest::newRow("sin salto final") << QByteArray("a;;") << QList<QStringList>{{"a", "", ""}};
        QTest::newRow("vacío") << QByteArray() << QList<QStringList>{};
    }
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, registros);
        QCOMPARE(PartirCsv(bytes), registros);
    }

    void formatoPorExtension()
    {
        // The extension is matched case-insensitively; any other extension throws.
        QCOMPARE(FormatoDeRuta(QStringLiteral("/x/a.XLSX")), FormatoHoja::Xlsx);
        QCOMPARE(FormatoDeRuta(QStringLiteral("a.Ods")), FormatoHoja::Ods);
        QCOMPARE(FormatoDeRuta(QStringLiteral("a.xls")), FormatoHoja::Xls);
        QCOMPARE(FormatoDeRuta(QStringLiteral("a.CSV")), FormatoHoja::Csv);
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, FormatoDeRuta(QStringLiteral("a.txt")));
    }

    // Broken, truncated and hostile workbooks fail with a reason; none crashes or hangs.
    void librosMalformados()
    {
        const QString buena = Ruta(QStringLiteral("buena.xlsx"));
        QVERIFY(CrearXlsxTexto(buena, {{QStringLiteral("x")}}));
        // The bytes of a good workbook are the source for the truncated file and the fake .ods.
        const QByteArray bytes = LeerArchivoPrueba(buena);

        const QString truncada = Ruta(QStringLiteral("truncada.xlsx"));
        // A zip keeps its central directory at the end, so the first half alone cannot be opened
        // as an archive.
        EscribirPrueba(truncada, bytes.left(bytes.size() / 2));
        Rechaza(truncada, QStringLiteral("no es un libro"));

        const QString texto = Ruta(QStringLiteral("texto.xlsx"));
        EscribirPrueba(texto, "no soy un zip");
        Rechaza(texto, QStringLiteral("no es un libro"));
        const QString xlsFalso = Ruta(QStringLiteral("falso.xls"));
        // 4096 bytes that are not a workbook, under a .xls name, must be refused with the .xls
        // reader's own reason.
        EscribirPrueba(xlsFalso, QByteArray(4096, 'x'));
        Rechaza(xlsFalso, QStringLiteral("no es un libro .xls"));
        const QString odsFalso = Ruta(QStringLiteral("falso.ods"));
        EscribirPrueba(odsFalso, bytes.left(100));
        Rechaza(odsFalso, QStringLiteral("no es un libro"));
        // A file that does not exist gives the same "no es un libro" reason.
        Rechaza(Ruta(QStringLiteral("no-existe.xlsx")), QStringLiteral("no es un libro"));

        struct Caso {
            const char *nombre;
            QList<QPair<QString, QByteArray>> partes;
            const char *trozo;
        };
        QByteArray anidada = HojaXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>");
        QByteArray profunda;
        // 100000 opening tags that are never closed must be refused for their depth, not followed
        // one level at a time.
        for (int i = 0; i < 100000; ++i)
            profunda += "<x>";
        // Each entity repeats the one before it ten times, so &c; would expand to 1000 letters.
        // The case expects the DTD itself to be refused.
        const QByteArray bomba
            = "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">"
              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
              "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&c;</t></is></c></row></sheetData></worksheet>";
        auto sinParte = PartesXlsx(anidada);
        sinParte.removeLast(); // the sheet the workbook names is not there
        // Each case breaks one thing: the nesting depth, a DTD, XML cut 30 bytes short, a missing
        // part, and shared-string index 5 in a table with a single entry. The others are a cell
        // reference too long for a column, row 5000000 beyond the row limit, and a sheet of
        // kMaxBytesArchivo bytes.
        const QList<Caso> casos{
            {"anidado sin fin", PartesXlsx(HojaXml("<row>" + profunda)), "anida demasiados"},
            {"DTD con entidades", PartesXlsx(bomba), "DTD"},
            {"XML cortado", PartesXlsx(anidada.left(anidada.size() - 30)), "no es XML válido"},
            {"hoja ausente", sinParte, "le falta la parte"},
            {"texto compartido inexistente",
             PartesXlsx(HojaXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"), "<sst><si><t>a</t></si></sst>"),
             "texto compartido"},
            {"referencia rota", PartesXlsx(HojaXml("<row r=\"1\"><c r=\"ZZZZZZZZ1\"><v>1</v></c></row>")),
             "referencia"},
            {"fila fuera de límite", PartesXlsx(HojaXml("<row r=\"5000000\"><c><v>1</v></c></row>")), "filas"},
            {"parte enorme", PartesXlsx(HojaXml(QByteArray(kMaxBytesArchivo, ' '))), "demasiado grande"},
        };
        for (const Caso &caso : casos) {
            const QString ruta = Ruta(QString::fromLatin1(caso.nombre) + QStringLiteral(".xlsx"));
            QVERIFY2(CrearZip(ruta, caso.partes), caso.nombre);
            Rechaza(ruta, QString::fromUtf8(caso.trozo));
        }
    }

    void odsSinHojaYProfundo()
    {
        const QString ruta = Ruta(QStringLiteral("vacia.ods"));
        // The content.xml is valid XML but has no spreadsheet table, which gives "ninguna hoja". A
        // package with no content.xml at all gives "le falta la parte" instead.
        QVERIFY(CrearZip(ruta, {{QStringLiteral("content.xml"), "<?xml version=\"1.0\"?><a/>"}}));
        Rechaza(ruta, QStringLiteral("ninguna hoja"));
        const QString sinContenido = Ruta(QStringLiteral("sincontenido.ods"));
        QVERIFY(CrearZip(sinContenido, {{QStringLiteral("mimetype"), "x"}}));
        Rechaza(sinContenido, QStringLiteral("le falta la parte"));
    }

private:
    static QByteArray LeerArchivoPrueba(const QString &ruta)
    {
        QFile f(ruta);
        // An open failure returns empty bytes, which makes the files derived from it empty as
        // well.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void EscribirPrueba(const QString &ruta, const QByteArray &datos)
    {
        QFile f(ruta);
        // These checks return only from this helper; a failed write marks the test as failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(datos), datos.size());
    }
};

QTEST_GUILESS_MAIN(PruebaLectores)
#include "test_lectores.moc"
