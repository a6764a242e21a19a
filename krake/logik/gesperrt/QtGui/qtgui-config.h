// Every Qt Gui, Widgets and PrintSupport header includes this one first,
// whatever its spelling (<QPainter>, <QtGui/QPainter>, <QtWidgets/QWidget>):
// in the logic rooms it stops the compiler, so nothing there reaches for a
// window.
#error "Qt Gui, Widgets und PrintSupport gehören nicht in die Logik"
