import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    ComponentTaskStatusQaReview {
        id: qaReview
    }

    ComponentTaskStatusOnHold {
        id: onHold
    }

    ComponentTaskStatusInFeedback {
        id: inFeedback
    }

    ComponentTaskStatusToDo {
        id: toDo
    }

    ComponentTaskStatusInProgress {
        id: inProgress
    }

    ComponentTaskStatus {
        id: otherStatus
    }

    TestCase {
        name: "StatusLists"

        function rowsOf(list) {
            const rows = []
            for (let i = 0; i < list.count; ++i)
                rows.push([list.get(i).elId, list.get(i).elName])
            return rows
        }

        function test_rows_data() {
            return [
                { tag: "QA review", list: qaReview,
                  rows: [[7, "Rejected"], [1, "Requestor Review"], [3, "On Hold"], [9, "Cancelled"]] },
                { tag: "on hold", list: onHold, rows: [[22, "In Progress"], [9, "Cancelled"]] },
                { tag: "requestor feedback", list: inFeedback,
                  rows: [[2, "QA Review"], [8, "Completed"], [3, "On Hold"], [9, "Cancelled"]] },
                { tag: "rejected and to do", list: toDo, rows: [[22, "In Progress"], [3, "On Hold"], [9, "Cancelled"]] },
                { tag: "in progress", list: inProgress, rows: [[2, "QA Review"], [3, "On Hold"], [9, "Cancelled"]] },
                // Requester review, the closing statuses and unknown ones: a completed or cancelled
                // task finds its own status among the choices.
                { tag: "every other status", list: otherStatus,
                  rows: [[3, "On Hold"], [4, "Requestor Feedback"], [8, "Completed"], [9, "Cancelled"]] }
            ]
        }

        function test_rows(data) {
            compare(rowsOf(data.list), data.rows)
            for (let i = 0; i < data.list.count; ++i)
                compare(typeof data.list.get(i).elId, "number")
        }

    }
}
