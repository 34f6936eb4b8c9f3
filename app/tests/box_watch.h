// Widget tests run offscreen under a watch on modal boxes: a box that the
// test expects is handed to it and then closed; any other box is closed at
// once and fails the test, so no test hangs on a box nobody answers.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quelvan::app::test {

class BoxWatch : public QObject {
 public:
  using Inspect = std::function<void(QWidget* box)>;

  BoxWatch() { qApp->installEventFilter(this); }
  ~BoxWatch() override { qApp->removeEventFilter(this); }

  // The next boxes are expected: each is passed to `inspect`, then closed.
  void Expect(Inspect inspect) { inspect_ = std::move(inspect); }

  int Seen() const { return seen_; }
  int Unexpected() const { return unexpected_; }
  void Reset() {
    seen_ = unexpected_ = 0;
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
      ++unexpected_;
    if (box && box->isVisible()) box->close();
  }

  Inspect inspect_;
  int seen_ = 0;
  int unexpected_ = 0;
};

}  // namespace quelvan::app::test
