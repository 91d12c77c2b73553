.pragma library

// A small organization for the component tests: clients, projects and the tasks that name them.
// Client 4 and project 40 have no task, so the pickers leave them out.

function clients() {
    return [
        { id: 1, name: "Acme" },
        { id: 2, name: "Babcock" },
        { id: 3, name: "Cabot" },
        { id: 4, name: "Idle Client" }
    ]
}

function projects() {
    const list = []
    const names = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"]
    for (let i = 0; i < names.length; ++i)
        list.push({ id: 10 + i, project: names[i], client_id: { id: 1 + (i % 3) } })
    list.push({ id: 40, project: "Unused", client_id: { id: 1 } })
    return list
}

function tasks() {
    const list = []
    const projectList = projects()
    for (let i = 0; i < 8; ++i) {
        const p = projectList[i]
        list.push({
            id: 100 + i,
            task_name: "Task " + i,
            client: { id: p.client_id.id },
            project_id: { id: p.id, project: p.project },
            status: { status: "Todo" },
            priority: { priority: "High" }
        })
    }
    return list
}

function load(models) {
    models.onUpdateClientsModel(clients())
    models.onUpdateProjectModel(projects())
    models.onUpdateTaskModel(tasks())
}
