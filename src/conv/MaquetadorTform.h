#pragma once
// Lays out tform pages on A4 sheets and paints them into a PDF with QPainter on QPdfWriter:
// paragraphs are broken into lines with QTextLayout, tables into atomic rows (their thead rows
// repeated on every sheet the table spans), and both are spread over as many sheets as needed.
#include "DocumentoTform.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The PDF of the forms (one or more sheets each, every form starting on a new sheet).
// Raises ErrorVelmoran when the PDF cannot be produced.
QByteArray DibujarPdfTform(const std::vector<FormularioTform> &formularios, const QString &titulo);
