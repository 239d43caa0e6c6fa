#pragma once

#include <QDate>
#include <QDateTime>

namespace kv {

// Today and now, injected so that daily jobs, month files and due dates are tested on chosen days.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands where it is set.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime& at) { at_ = at; }

private:
    QDateTime at_;
};

} // namespace kv
