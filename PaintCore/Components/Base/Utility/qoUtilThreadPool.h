#ifndef QOUTILTHREADPOOL_H
#define QOUTILTHREADPOOL_H

// The hook for parallel algorithms.  An algorithm is cut into pieces that a pool
// may run on several threads; users read `numThreads` and take their plain serial
// path when it is 1.

namespace qoUtil {

class ThreadedAlgBase {
public:
    virtual ~ThreadedAlgBase();
};

class ThreadedAlg : public ThreadedAlgBase {
public:
    virtual void initialize(int threadCount);
    virtual void process(int piece, int pieceCount) = 0;
    virtual void finalize();
};

// An algorithm made of independent tasks, each of which may itself be cut into
// pieces.  Running it as a plain algorithm processes every task for the piece.
class ThreadedTaskAlg : public ThreadedAlg {
public:
    virtual int taskCount() const = 0;
    virtual void processTask(int task, int piece, int pieceCount) = 0;
    void process(int piece, int pieceCount) override;
};

class ThreadPool {
public:
    virtual ~ThreadPool();
    virtual void run(ThreadedAlg& alg) = 0;
    virtual void runTasks(ThreadedTaskAlg& alg) = 0;

    // The installed pool, else the built-in serial one.
    static ThreadPool* get();

    // The installed pool; null unless a component installs one.
    static ThreadPool* s_threadPool;

    int numThreads = 1;
};

} // namespace qoUtil

#endif
