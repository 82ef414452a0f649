#pragma once
// A small asynchronous result, as the platform services hand out: the service
// completes it once, and every continuation then runs on the service thread
// with the result. A continuation added after completion is posted at once.
// Copies share one result; every member is safe from any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/service_thread.h"

namespace analytics {

template <class T>
class Task {
  public:
    using Continuation = std::function<void(const T&)>;

    Task() : state_(std::make_shared<State>()) {}

    void continue_with(Continuation continuation) {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->result) {
                state_->waiting.push_back(std::move(continuation));
                return;
            }
        }
        post(std::move(continuation));
    }

    // The service's side. A task completes once: a second result is refused,
    // so no continuation ever sees two different outcomes.
    void complete(T result) {
        std::vector<Continuation> waiting;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->result) {
                engine::Log::error("A task that had already completed was completed again");
                return;
            }
            state_->result.emplace(std::move(result));
            waiting.swap(state_->waiting);
        }
        for (Continuation& continuation : waiting) post(std::move(continuation));
    }

    bool is_completed() const {
        std::lock_guard lock(state_->mutex);
        return state_->result.has_value();
    }

  private:
    struct State {
        mutable std::mutex mutex;
        std::optional<T> result;  // never changes once set
        std::vector<Continuation> waiting;
    };

    // Each continuation is its own service task, so one that throws is logged
    // and the others still run.
    void post(Continuation continuation) {
        engine::ServiceThread::instance().post_after(
            0, [state = state_, continuation = std::move(continuation)] {
                continuation(*state->result);
            });
    }

    std::shared_ptr<State> state_;
};

}  // namespace analytics
