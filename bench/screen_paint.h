/* The one screen both floor programs paint: 80x25, each row in colours of its own, the
   last row a marker the benchmark waits for. Plain C, shared by the two programs. */
#ifndef V7BENCH_SCREEN_PAINT_H
#define V7BENCH_SCREEN_PAINT_H

#define PAINT_ROWS 25
#define PAINT_COLUMNS 80
/* The whole of row 25; the benchmark's "painted" test. */
#define PAINT_LAST_ROW "v7bench: the screen is painted"

/* Row r (1-24) in full: 80 letters. */
static inline void paintRowText(int r, char* out) {
  int c;
  for (c = 0; c < PAINT_COLUMNS; ++c) out[c] = (char)('A' + (r + c) % 26);
  out[PAINT_COLUMNS] = '\0';
}

static inline int paintForeground(int r) { return (r + 7) % 8; }
static inline int paintBackground(int r) { return r % 8 == (r + 7) % 8 ? (r + 1) % 8 : r % 8; }

#endif
