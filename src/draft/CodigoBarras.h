#pragma once
// Code 128 barcode of the final printed application: code set A throughout, one module per
// pixel, bars 30 pixels high drawn at (1, 1) on a white 300 x 37 picture.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

inline constexpr int kAnchoCodigoBarras = 300;
inline constexpr int kAltoCodigoBarras = 37;
inline constexpr int kAltoBarras = 30;
inline constexpr int kValorInicioA = 103;

// Symbol value of one character in code set A (ASCII 32..95 → 0..63, 0..31 → 64..95);
// a character outside the set answers 0, the value of the space.
int ValorCode128A(QChar c);

// Start A, one value per character, and the modulo-103 check value (without the stop).
QList<int> SimbolosCode128A(const QString &texto);

// Check value: (103 + sum of value * position, positions counted from 1) modulo 103.
int SimboloControlCode128(const QList<int> &valoresDatos);

// Element widths in modules (bar, space, bar, ...) of the whole symbol, stop pattern included.
QList<int> PatronCode128A(const QString &texto);

// Width in pixels of the barcode of a text of n characters: 11 * n + 35.
int AnchoCode128A(qsizetype caracteres);

// Longest text whose barcode fits on the picture.
int MaximoCaracteresCodigoBarras();

// Clears the picture to white and draws the barcode of the text at (1, 1). Raises
// ErrorVelmoran when the barcode would not fit on the picture (it is never cut).
void GenerarCodigoBarras(QImage &imagen, const QString &texto);

// The 300 x 37 barcode picture of the text, encoded as JPEG at full quality.
QByteArray CodigoBarrasJPEG(const QString &texto);
