#pragma once

// Rows of a SELECT that the connection's worker fetches ahead of the caller's fetchRow. The
// worker appends, the caller takes from the front; both under the mutex.

#include "ZrSqlVariantList.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <vector>

struct ZrSqlReadAhead {
    enum class End { None, NoRow, Failure };
    enum class Take { Ask, Row, NoRow, Failure };

    QMutex mutex;
    QWaitCondition changed;
    // Rows fetched and not yet taken, then how the fetching ended (not yet taken either).
    std::deque<ZrSqlRow> rows;
    // Storage of rows taken, for the worker to fill again: the caller's thread does not free
    // what the worker allocated.
    std::vector<ZrSqlRow> spare;
    End end = End::None;
    QString failure;
    // The client layer closed the cursor on that end (no row or a failed fetch); a failure to
    // read the values of a fetched row leaves it open.
    bool cursorClosed = false;
    // The worker goes on fetching; a fetch step is queued or running.
    bool reading = false;
    bool stepQueued = false;
    // The client layer's cursor stands past the row the caller took last, which is `last`.
    bool ahead = false;
    ZrSqlRow last;
    int capacity = 0;
    // Counts the starts, so that a step queued for an earlier one does nothing.
    quint64 generation = 0;
    // The connection's count of queued requests when the read-ahead started.
    quint64 queuedRequests = 0;
    // The caller waits for rows; the worker wakes it once a few have come.
    bool waiting = false;
    int wakeRows = 1;

    bool hasUntaken() const { return !rows.empty() || end != End::None; }

    // Caller: waits while the worker is still fetching and nothing is there, then takes the
    // next row or end. Ask: the caller fetches through the worker, because nothing was read
    // ahead or a queued request sent since (requestCount differs) must run first.
    // wantStep: the batch runs low and the caller is to queue the next fetch step.
    Take take(ZrSqlVariantList &row, QString &failureText, bool &wantStep, quint64 requestCount)
    {
        QMutexLocker lock(&mutex);
        if (requestCount != queuedRequests)
            return Take::Ask;
        while (rows.empty() && end == End::None && reading) {
            waiting = true;
            changed.wait(&mutex);
        }
        waiting = false;
        return takeLocked(row, failureText, wantStep);
    }

    // Either thread, under the mutex: the next row or end, if there is one.
    Take takeLocked(ZrSqlVariantList &row, QString &failureText, bool &wantStep)
    {
        wantStep = false;
        if (!rows.empty()) {
            last.swap(rows.front());
            if (spare.size() < size_t(capacity))
                spare.push_back(std::move(rows.front()));
            rows.pop_front();
            row = last;
            wantStep = reading && !stepQueued && int(rows.size()) <= capacity / 2;
            if (wantStep)
                stepQueued = true;
            return Take::Row;
        }
        if (end == End::None)
            return Take::Ask;
        const End taken = end;
        end = End::None;
        ahead = false;
        if (taken == End::NoRow) {
            for (ZrSqlVariant &value : row)
                value.setNull();
            row.clear();
            return Take::NoRow;
        }
        row.clear();
        failureText = failure;
        return Take::Failure;
    }
};
