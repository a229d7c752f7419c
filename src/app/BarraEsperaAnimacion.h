#pragma once
// The frames of the wait bar's animation, as pure functions: a block slides to and fro inside
// the bar in four phases, painted as two colour gradients of 128 bands each.
#include <QColor>
#include <QList>
#include <QRect>

// Colours as the toolkit's colour numbers 0xBBGGRR (blue in the high byte).
constexpr quint32 kColorBarraIntenso = 0xFF0000; // pure blue
constexpr quint32 kColorBarraSuave = 0xF0CAA6; // light blue
constexpr int kRetardoFotogramaMs = 25;
constexpr int kBandasDegradado = 128;

QColor ColorDesdeNumero(quint32 bgr);

// Phases: 0 growing to the right, 1 shrinking at the right end, 2 growing to the left,
// 3 shrinking at the left end. The block spans x1 to x2.
struct FotogramaBarra {
    int x1 = 0;
    int x2 = 0;
    int fase = 0;
    friend bool operator==(const FotogramaBarra &, const FotogramaBarra &) = default;
};

// The step, ancho / 50 (integer division): a bar narrower than 50 pixels stands still.
inline int PasoBarra(int ancho) { return ancho / 50; }

// The next frame in a drawing area `ancho` wide whose block grows at most to `largoMaximo`.
FotogramaBarra SiguienteFotograma(const FotogramaBarra &actual, int ancho, int largoMaximo);

// Band n of a gradient from a to b: per channel a + n × (b − a) / 128, rounded.
QColor ColorBanda(const QColor &a, const QColor &b, int n);

struct BandaBarra {
    QRect rect;
    QColor color;
};
// The bands that paint the block of a frame over the full height `alto`: the left half from
// the first colour to the second, the right half back. Moving right (phases 0 and 1) the first
// colour is the intense one; moving left the two are swapped. Each half is split into 128 bands
// (narrow halves give empty bands, which are left out); the bands cover the block exactly.
QList<BandaBarra> BandasFotograma(const FotogramaBarra &fotograma, int alto);
