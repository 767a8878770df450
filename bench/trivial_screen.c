/* The start-up and memory floor: the smallest full-screen program, which paints 80x25
   in colour with a single write, waits for a key and puts the terminal back. */
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "screen_paint.h"

int main(void) {
  static char frame[16384];
  char text[PAINT_COLUMNS + 1];
  size_t n = 0;
  int r;
  char key;
  struct termios saved, raw;
  const int tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    raw = saved;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  n += (size_t)sprintf(frame + n, "\x1b[?1049h\x1b[H\x1b[2J");
  for (r = 1; r < PAINT_ROWS; ++r) {
    paintRowText(r, text);
    n += (size_t)sprintf(frame + n, "\x1b[%d;1H\x1b[%d;%dm%s", r, 30 + paintForeground(r),
                         40 + paintBackground(r), text);
  }
  n += (size_t)sprintf(frame + n, "\x1b[%d;1H\x1b[0m%s", PAINT_ROWS, PAINT_LAST_ROW);
  if (write(STDOUT_FILENO, frame, n) < 0) return 1;
  if (read(STDIN_FILENO, &key, 1) < 0) key = 0;
  if (write(STDOUT_FILENO, "\x1b[0m\x1b[?1049l", 13) < 0) return 1;
  if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
