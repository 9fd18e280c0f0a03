#include "route/tour.h"

#include <stddef.h>

void IndexTour(Tour* tour)
{
    for (int i = 0; i < tour->count; i++) {
        tour->pos[tour->node[i]] = i;
    }
}

void ReversePath(Tour* tour, int from, int to)
{
    int n = tour->count;
    int i = tour->pos[from];
    int j = tour->pos[to];
    int length = j - i;
    if (length < 0) {
        length += n;
    }
    length += 1;
    // The rest of the cycle, turned round, gives the same cycle.
    if (2 * length > n) {
        i = j + 1 == n ? 0 : j + 1;
        j = tour->pos[from] == 0 ? n - 1 : tour->pos[from] - 1;
        length = n - length;
    }
    for (int k = 0; k < length / 2; k++) {
        int a = tour->node[i];
        int b = tour->node[j];
        tour->node[i] = b;
        tour->pos[b] = i;
        tour->node[j] = a;
        tour->pos[a] = j;
        i = i + 1 == n ? 0 : i + 1;
        j = j == 0 ? n - 1 : j - 1;
    }
}

void MakeTwoOptMove(Tour* tour, int t1, int t2, int t3, int t4)
{
    if (tour->journal != NULL) {
        if (tour->journalCount < tour->journalRoom) {
            int* entry = tour->journal + 4 * (size_t)tour->journalCount++;
            entry[0] = t1;
            entry[1] = t2;
            entry[2] = t3;
            entry[3] = t4;
        } else {
            tour->journalFull = 1;
        }
    }
    // t3 names the move; the reversal needs only its ends.
    if (TourNext(tour, t1) == t2) {
        ReversePath(tour, t2, t4);  // t1 t2 ... t4 t3  ->  t1 t4 ... t2 t3
    } else {
        ReversePath(tour, t4, t2);  // t3 t4 ... t2 t1  ->  t3 t2 ... t4 t1
    }
}

// With p before first and n after last: the first move reverses first..c,
// which joins p to c and first to d; the second puts n after p and `last`
// next to c; the third, when asked, turns the path round between c and d.
void MoveSegment(Tour* tour, int first, int last, int c, int d, int cTouchesFirst)
{
    int p = TourPrev(tour, first);
    int n = TourNext(tour, last);
    MakeTwoOptMove(tour, first, p, c, d);
    if (c != n) {
        MakeTwoOptMove(tour, c, p, n, last);
    }
    if (cTouchesFirst && first != last) {
        MakeTwoOptMove(tour, last, c, first, d);
    }
}

void ReverseBetween(Tour* tour, int before, int first, int last, int after)
{
    if (first != last) {
        MakeTwoOptMove(tour, before, first, after, last);
    }
}

void TakeBackTwoOptMove(Tour* tour, int t1, int t2, int t3, int t4)
{
    int* journal = tour->journal;
    tour->journal = NULL;
    MakeTwoOptMove(tour, t3, t2, t1, t4);
    tour->journal = journal;
    if (journal != NULL && !tour->journalFull && tour->journalCount > 0) {
        tour->journalCount--;
    }
}

void ClearJournal(Tour* tour)
{
    tour->journalCount = 0;
    tour->journalFull = 0;
}

// The move (t1,t2,t3,t4) put in (t2,t3) and (t4,t1); the move (t3,t2,t1,t4)
// takes those out and puts (t2,t1) and (t4,t3) back.
int UndoJournal(Tour* tour)
{
    if (tour->journalFull) {
        ClearJournal(tour);
        return 0;
    }
    while (tour->journalCount > 0) {
        const int* entry = tour->journal + 4 * (size_t)(tour->journalCount - 1);
        TakeBackTwoOptMove(tour, entry[0], entry[1], entry[2], entry[3]);
    }
    return 1;
}
