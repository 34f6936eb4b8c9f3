// Widget tests run offscreen under a watch on modal boxes: a box that the
// test expects is handed to it and then closed; any other box is closed at
// once and fails the test, so no test hangs on a box nobody answers.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quelvan::app::test {

class BoxWatch : public QObject {
 public:
  using Inspect = std::function<void(QWidget* box)>;

  BoxWatch() {
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &BoxWatch::Poll);
    timer_.start();
  }

  // The next boxes are expected: each is passed to `inspect`, then closed.
  void Expect(Inspect inspect) { inspect_ = std::move(inspect); }
  void Forbid() { inspect_ = nullptr; }

  int Seen() const { return seen_; }
  int Unexpected() const { return unexpected_; }
  void Reset() {
    seen_ = unexpected_ = 0;
    inspect_ = nullptr;
  }

 private:
  static constexpr int kPollMs = 5;

  void Poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || box == last_) return;
    last_ = box;
    ++seen_;
    if (inspect_)
      inspect_(box);
    else
      ++unexpected_;
    if (box->isVisible()) box->close();
  }

  QTimer timer_;
  QPointer<QWidget> last_;
  Inspect inspect_;
  int seen_ = 0;
  int unexpected_ = 0;
};

}  // namespace quelvan::app::test
