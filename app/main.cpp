#include <QApplication>

#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
#include "ui/icon.h"
#include "ui/unit1.h"

int main(int argc, char** argv) {
  quelvan::ResetFloatingPoint();
  quelvan::RefreshDecimalMark();
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quelvan"));
  QApplication::setWindowIcon(quelvan::ui::MainIcon());
  Form1 = new TForm1(nullptr);
  Form1->show();
  const int code = QApplication::exec();
  delete Form1;
  Form1 = nullptr;
  return code;
}
