// Widget tests run offscreen under a watch on modal boxes: a box that the
// test expects is handed to it and then closed; any other box is closed at
// once and counted against the test, so no test hangs on a box nobody
// answers.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quelvan::test {

class BoxWatch : public QObject {
 public:
  using Inspect = std::function<void(QWidget* box)>;

  BoxWatch() { qApp->installEventFilter(this); }
  ~BoxWatch() override { qApp->removeEventFilter(this); }

  // The next boxes are expected: each is passed to `inspect`, then closed.
  void Expect(Inspect inspect) { inspect_ = std::move(inspect); }

  int Seen() const { return seen_; }
  int Unexpected() const { return static_cast<int>(unexpected_.size()); }
  // Class and title of each box that came unexpected, for the failure message.
  const QStringList& UnexpectedBoxes() const { return unexpected_; }
  void Reset() {
    seen_ = 0;
    unexpected_.clear();
    inspect_ = nullptr;
  }

 protected:
  // A modal window being shown: dealt with as soon as its modal loop runs.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && widget->windowModality() != Qt::NonModal) {
        QPointer<QWidget> box = widget;
        QTimer::singleShot(0, this, [this, box] { Handle(box); });
      }
    }
    return false;
  }

 private:
  void Handle(QPointer<QWidget> box) {
    if (!box || !box->isVisible()) return;
    ++seen_;
    if (inspect_)
      inspect_(box);
    else
      unexpected_ << (box->metaObject()->className() + QStringLiteral(" \"") + box->windowTitle() +
                      QStringLiteral("\""));
    if (box && box->isVisible()) box->close();
  }

  Inspect inspect_;
  int seen_ = 0;
  QStringList unexpected_;
};

}  // namespace quelvan::test
