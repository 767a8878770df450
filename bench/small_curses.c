/* The memory and start-up yardstick for a curses program: initscr, the 80x25 screen
   painted in colour, getch, endwin, as small as a curses program comes. */
#include <curses.h>
#include <locale.h>

#include "screen_paint.h"

int main(void) {
  char text[PAINT_COLUMNS + 1];
  int r;
  setlocale(LC_CTYPE, "");
  initscr();
  cbreak();
  noecho();
  start_color();
  for (r = 1; r < PAINT_ROWS; ++r) {
    init_pair((short)r, (short)paintForeground(r), (short)paintBackground(r));
    paintRowText(r, text);
    attrset(COLOR_PAIR(r));
    mvaddnstr(r - 1, 0, text, PAINT_COLUMNS);
  }
  attrset(A_NORMAL);
  mvaddstr(PAINT_ROWS - 1, 0, PAINT_LAST_ROW);
  refresh();
  getch();
  endwin();
  return 0;
}
