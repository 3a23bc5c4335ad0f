/*
 * Runs a sweep on several threads that share one Schedule. Each thread builds its own engine,
 * claims the next run number under the mutex and runs it without the lock. It then hands the
 * result to Finish, which delivers results in run order. Claims stay less than Window_ runs ahead
 * of the next one to deliver, so the results waiting behind a slow earlier run stay bounded.
 */
#include "batch/Runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace vorlenz::batch {
namespace {

// The shared bookkeeping of one RunAll: which run starts next, which finished runs wait for an
// earlier one, and which is handed to the consumer next.
class Schedule {
public:
    Schedule(const Job& J, const AssignmentTable& Table, std::uint64_t Seed, Consumer& Out,
             const RunOptions& Options, unsigned Threads)
        : Job_(J), Table_(Table), Seed_(Seed), Out_(Out), Options_(Options),
          // Enough finished runs may wait to keep every thread busy behind one slow run.
          Window_(4ull * Threads)
    {
        // Run numbers are absolute: Delivered_, the next run the consumer gets, starts at
        // Table.First like Next_.
        Next_ = Delivered_ = Table.First;
        End_ = Table.First + Table.Runs;
    }

    void Work()
    {
        std::unique_ptr<Engine> E;
        try {
            E = std::make_unique<Engine>(Job_);
        } catch (...) {
            // Without an engine the thread still claims runs, each one failing with the read
            // message, so every run number is delivered and the ordered delivery never stalls.
            E.reset();
        }
        for (;;) {
            std::uint64_t i = 0;
            if (!Claim(i))
                return;
            RunResult R;
            R.Index = i;
            if (!E) {
                R.Message = "Das Modell kann nicht gelesen werden.";
            } else {
                try {
                    E->Run(Table_.Row(i), RunSeed(Seed_, i), R);
                } catch (const std::exception&) {
                    R.Ok = false;
                    R.Message = "Lauf abgebrochen: nicht genügend Speicher oder interner Fehler.";
                    // The engine's model may be half-way through a run; a fresh copy takes over.
                    E.reset();
                    try {
                        E = std::make_unique<Engine>(Job_);
                    } catch (...) {
                    }
                }
            }
            Finish(std::move(R));
        }
    }

    RunSummary Summary() const { return Summary_; }

private:
    bool Claim(std::uint64_t& i)
    {
        std::unique_lock Lock(Mutex_);
        // With 4 threads Window_ is 16: while run 10 is the next to deliver, runs up to 25 may be
        // claimed, and a thread wanting 26 sleeps until a delivery wakes it.
        Wake_.wait(Lock, [&] { return Next_ >= End_ || Next_ < Delivered_ + Window_; });
        if (Next_ >= End_)
            return false;
        if (Options_.Stop && Options_.Stop()) {
            // Shrinking End_ to Next_ makes every other thread's next Claim return false; runs
            // already claimed still finish and are delivered.
            End_ = Next_;
            Summary_.Stopped = true;
            Wake_.notify_all();
            return false;
        }
        i = Next_++;
        return true;
    }

    void Finish(RunResult&& R)
    {
        std::unique_lock Lock(Mutex_);
        Waiting_.emplace(R.Index, std::move(R));
        // Only one thread delivers at a time. The one already doing so rechecks Waiting_ under the
        // lock after each Deliver, so it picks this result up when it is next. The check and the
        // reset of Delivering_ both happen under the lock, so no result is left waiting.
        if (Delivering_)
            return;
        Delivering_ = true;
        while (!Waiting_.empty() && Waiting_.begin()->first == Delivered_) {
            auto Node = Waiting_.extract(Waiting_.begin());
            // Deliver runs unlocked so that other threads can claim and finish meanwhile.
            Lock.unlock();
            Out_.Deliver(Node.mapped());
            Lock.lock();
            ++Delivered_;
            ++Summary_.Delivered;
            if (!Node.mapped().Ok)
                ++Summary_.Failed;
            Wake_.notify_all();
        }
        Delivering_ = false;
    }

    const Job& Job_;
    const AssignmentTable& Table_;
    const std::uint64_t Seed_;
    Consumer& Out_;
    const RunOptions& Options_;
    const std::uint64_t Window_;

    std::mutex Mutex_;
    std::condition_variable Wake_;
    std::uint64_t Next_ = 0;
    std::uint64_t End_ = 0;
    std::uint64_t Delivered_ = 0;
    bool Delivering_ = false;
    std::map<std::uint64_t, RunResult> Waiting_;
    RunSummary Summary_;
};

} // namespace

unsigned ThreadCount(unsigned Jobs)
{
    if (Jobs > 0)
        return Jobs;
    // hardware_concurrency may report 0, hence at least one thread.
    return std::max(1u, std::thread::hardware_concurrency());
}

RunSummary RunAll(const Job& J, const AssignmentTable& Table, std::uint64_t Seed, Consumer& Out,
                  const RunOptions& Options)
{
    const unsigned Threads = ThreadCount(Options.Jobs);
    Schedule S(J, Table, Seed, Out, Options, Threads);
    std::vector<std::thread> Helpers;
    // The calling thread is the last worker, so Threads counts it.
    for (unsigned t = 1; t < Threads; ++t)
        Helpers.emplace_back([&S] { S.Work(); });
    S.Work();
    for (std::thread& T : Helpers)
        T.join();
    return S.Summary();
}

} // namespace vorlenz::batch
