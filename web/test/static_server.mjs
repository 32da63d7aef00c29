// Python's static file server for a folder, on a free port of the loopback interface; its request
// log is left out of the caller's output. Resolves to the server process and its origin.
import { spawn } from "node:child_process";

export async function startServer(folder) {
    const server = spawn(
        "python3",
        ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
        { stdio: ["ignore", "pipe", "ignore"] },
    );
    const port = await new Promise((resolve, reject) => {
        let announced = "";
        server.stdout.on("data", (chunk) => {
            announced += chunk;
            const found = /port (\d+)/.exec(announced);
            if (found) {
                resolve(found[1]);
            }
        });
        server.on("exit", () => reject(new Error(`the file server did not start: ${announced}`)));
    });
    return { server, origin: `http://127.0.0.1:${port}` };
}
