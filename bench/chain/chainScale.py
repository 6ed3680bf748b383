#!/usr/bin/env python3
"""The chain at scale: one central cupsd and N shops, each a network namespace with its
velkora-printer-app and a velkora-print serve as its printer, every line through a
wirefilter (delay ± jitter and loss each way), made and torn down by the chain test's own
classes (tests/chain/chainTest.py) as the test makes it: the centre reaches each shop over
ipps, the shop's certificate signed by the chain's CA, which the centre trusts with trust on
first use off, as the user "centre" with the shop's own secret. For each number of shops,
receipts go in with lp at the centre in two phases, spread over the queues in turn:

  offered   at a stated rate below the queues' capacity (--offered jobs a second a queue)
  saturated all at once, as fast as lp takes them

and for each phase it prints: jobs a second through the centre, in all and per queue
(median, least, most); the time from lp to the shop's printer having the whole job
(median, 95th and 99th percentile); the gap between two jobs of one queue at its printer;
the centre's CPU (cupsd and every backend and filter it ran, in cores) and memory (the
resident memory of every process in the centre's namespace: peak and at the end); the
busy share of the cores the run is given; and the round trip centre-shop measured by ping,
idle and under load. Every job must arrive at its shop exactly once, byte for byte, in the
order the centre took it.

Needs root and network namespaces (exits 77 without them, as the test). The machine's
limits a run needs (network namespaces, inotify instances, the neighbour tables, open
files) are raised for the run and set back after it.

  bench/chain/chainScale.py [--build DIR] [--shops 5,10,20,50] [--jobs 1000,2000,3000,4000]
      [--offered 0.5] [--offered-share 0.4] [--delay 20] [--jitter 10] [--loss 1]
"""

import argparse
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "chain"))
import chainTest as chain  # noqa: E402
from printerAppTest import HUNG_SECONDS, check, print_reference, read, wait_until  # noqa: E402

# How often the centre's processes are sampled: often enough for a backend's life, little
# beside the centre's own work.
SAMPLE_SECONDS = 0.25
# lp sends a job's document after it has made the job: of two jobs of one queue sent at
# once, the later one may be whole first and print first. Each submitter sends the jobs
# of its own queues, one at a time, so that a queue's jobs go in the order they were sent.
SUBMITTERS = 8
TICKS = os.sysconf("SC_CLK_TCK")
PAGE_KILOBYTES = os.sysconf("SC_PAGE_SIZE") // 1024


class Limits:
    """The machine's limits raised where a run of `shops` needs more, and set back."""

    def __init__(self, shops):
        self.wanted = {
            "user/max_net_namespaces": shops + 16,
            "fs/inotify/max_user_instances": 8 * shops + 128,
            # The centre holds one neighbour a shop, and each shop the centre's.
            "net/ipv4/neigh/default/gc_thresh1": 2 * shops + 128,
            "net/ipv4/neigh/default/gc_thresh2": 4 * shops + 512,
            "net/ipv4/neigh/default/gc_thresh3": 8 * shops + 1024,
        }
        self.files = 64 * shops + 1024
        self.before, self.files_before = {}, None

    def __enter__(self):
        for name, wanted in self.wanted.items():
            path = os.path.join("/proc/sys", name)
            if not os.path.exists(path):
                continue
            value = int(read(path).split()[0])
            if value < wanted:
                self.before[path] = value
                with open(path, "w") as file:
                    file.write(str(wanted))
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if soft < self.files:
            self.files_before = (soft, hard)
            resource.setrlimit(resource.RLIMIT_NOFILE, (self.files, max(hard, self.files)))
        return self

    def __exit__(self, *_):
        for path, value in self.before.items():
            with open(path, "w") as file:
                file.write(str(value))
        if self.files_before:
            resource.setrlimit(resource.RLIMIT_NOFILE, self.files_before)

    def said(self):
        raised = ["%s %d -> %d" % (path[len("/proc/sys/"):], value, self.wanted[path[len("/proc/sys/"):]])
                  for path, value in self.before.items()]
        if self.files_before:
            raised.append("open files %d -> %d" % (self.files_before[0], self.files))
        return ", ".join(raised) or "none needed raising"


def cpu_ticks(pid, children=True):
    """The process's CPU time in ticks, with that of the children it has waited for."""
    fields = read("/proc/%d/stat" % pid).decode().rsplit(")", 1)[1].split()
    return sum(int(value) for value in fields[11:15 if children else 13])


def resident_kilobytes(pid):
    try:
        return int(read("/proc/%d/statm" % pid).split()[1]) * PAGE_KILOBYTES
    except (OSError, IndexError):
        return 0


def busy_ticks(cores):
    """(busy, all) ticks of the given cores since boot."""
    busy = total = 0
    for line in read("/proc/stat").decode().splitlines():
        name = line.split()[0]
        if name.startswith("cpu") and name[3:].isdigit() and int(name[3:]) in cores:
            values = [int(value) for value in line.split()[1:]]
            idle = values[3] + values[4]
            busy += sum(values[:8]) - idle
            total += sum(values[:8])
    return busy, total


class CentreLoad:
    """The centre's CPU and memory over a phase: cupsd's time with that of the backends
    and filters it has waited for, and the resident memory of every process in the
    centre's namespace, sampled."""

    def __init__(self, network, centre):
        self.network, self.cupsd = network, centre.process.pid
        self.cores = os.sched_getaffinity(0)
        self.peak = self.last = 0
        self.done = threading.Event()

    def sample(self):
        listed = subprocess.run(["ip", "netns", "pids", self.network.centre], capture_output=True,
                                text=True).stdout.split()
        self.last = sum(resident_kilobytes(int(pid)) for pid in listed)
        self.peak = max(self.peak, self.last)

    def watch(self):
        while not self.done.wait(SAMPLE_SECONDS):
            self.sample()

    def __enter__(self):
        self.ticks, self.busy, self.started = cpu_ticks(self.cupsd), busy_ticks(self.cores), time.monotonic()
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.done.set()
        self.thread.join()
        self.sample()
        self.seconds = time.monotonic() - self.started
        self.cores_used = (cpu_ticks(self.cupsd) - self.ticks) / TICKS / self.seconds
        busy, total = busy_ticks(self.cores)
        self.cores_busy = (busy - self.busy[0]) / max(1, total - self.busy[1])


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def round_trips(network, shops):
    """Each shop's median and slowest round trip, pinged all at once."""
    found = [None] * shops
    threads = [threading.Thread(target=lambda number=number: found.__setitem__(number, network.round_trip(number)))
               for number in range(shops)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    check(None not in found, "a shop did not answer ping")
    return [pair[0] for pair in found], [pair[1] for pair in found]


def receipts(tools, folder, first, count, shops):
    """(shop, document, expected bytes) for count receipts, over the shops in turn."""
    os.makedirs(folder)
    jobs = []
    for number in range(first, first + count):
        document = os.path.join(folder, "%d.txt" % number)
        with open(document, "w") as file:
            file.write("Order %d for shop %d\nFlat white\t3.40\nCroissant\t2.10\n" % (number, number % shops))
        jobs.append((number % shops, document, print_reference(tools, folder, "%d.bin" % number, "text", document)))
    return jobs


def whole_jobs(shop):
    return shop.jobs()[0]


def run_phase(network, centre, shops, jobs, rate, loaded):
    """Sends the jobs (rate jobs a second in all, or as fast as lp takes them when None),
    waits for every one at its printer, and returns its figures."""
    before = [len(whole_jobs(shop)) for shop in shops]
    sent, lock = {}, threading.Lock()
    submitters = min(SUBMITTERS, len(shops))
    with CentreLoad(network, centre) as load:
        started = time.time()

        def submit(submitter):
            for index, (shop, document, expected) in enumerate(jobs):
                if shop % submitters != submitter:
                    continue
                if rate:
                    # The benchmark's own schedule: job index goes out at its time.
                    time.sleep(max(0.0, started + index / rate - time.time()))
                at = time.time()
                job_id = centre.submit("shop%d" % shop, document, "-o", "raw")
                with lock:
                    sent[job_id] = (shop, at, expected)

        threads = [threading.Thread(target=submit, args=(submitter,), daemon=True)
                   for submitter in range(submitters)]
        for thread in threads:
            thread.start()
        # The round trip under load, once half the jobs are in.
        wait_until(lambda: len(sent) >= len(jobs) // 2, "half the jobs to go in", HUNG_SECONDS * 10)
        loaded.extend(round_trips(network, len(shops))[0])
        for thread in threads:
            thread.join()
        submitted = time.time() - started

        def arrived():
            return sum(len(whole_jobs(shop)) - count for shop, count in zip(shops, before))

        # However slow the machine, jobs keep arriving: only a chain that stops moving fails.
        count = arrived()
        while count < len(jobs):
            wait_until(lambda: arrived() > count, "the jobs to move, %d of %d at the shops" % (count, len(jobs)),
                       HUNG_SECONDS * 3)
            count = arrived()
        wait_until(lambda: not centre.not_completed(), "the centre to end its jobs")

    latencies, queue_rates, gaps = [], [], []
    last_arrival = started
    for shop, count in zip(shops, before):
        names = whole_jobs(shop)[count:]
        mine = [sent[job_id] for job_id in sorted(sent) if sent[job_id][0] == shop.number]
        check(len(names) == len(mine), "shop %d's printer has %d jobs for %d sent" % (shop.number, len(names),
                                                                                       len(mine)))
        arrivals = []
        for name, (_, at, expected) in zip(names, mine):
            path = os.path.join(shop.received, name)
            check(read(path) == expected, "shop %d's job %s is not the one the centre sent in its turn"
                  % (shop.number, name))
            arrivals.append(os.stat(path).st_mtime)
            latencies.append(arrivals[-1] - at)
        gaps += [later - earlier for earlier, later in zip(arrivals, arrivals[1:])]
        queue_rates.append(len(mine) / max(1e-3, arrivals[-1] - mine[0][1]))
        last_arrival = max(last_arrival, arrivals[-1])
    return {
        "jobs": len(jobs), "submitted": submitted, "seconds": last_arrival - started,
        "rate": len(jobs) / (last_arrival - started), "queue_rates": queue_rates,
        "latency": (statistics.median(latencies), percentile(latencies, 0.95), percentile(latencies, 0.99)),
        "gap": statistics.median(gaps) if gaps else 0.0, "cpu": load.cores_used, "busy": load.cores_busy,
        "peak_kb": load.peak, "end_kb": load.last, "cupsd_kb": resident_kilobytes(centre.process.pid),
    }


def run_size(tools, options, count, jobs, folder):
    """One chain of count shops, its two phases; the figures of each."""
    os.makedirs(folder)
    network = chain.Network(folder, count, options.delay, options.jitter, options.loss)
    shops, centre, figures = [], None, {}
    try:
        network.make()
        pki = chain.Pki(os.path.join(folder, "pki"))
        for number in range(count):
            shop = chain.Shop(tools, network, number, os.path.join(folder, "shop%d" % number), pki)
            shop.start()
            shop.add_printer()
            shops.append(shop)
        idle = round_trips(network, count)
        centre = chain.Centre(tools, network, os.path.join(folder, "centre"), pki.ca_certificate())
        for shop in shops:
            centre.add_queue("shop%d" % shop.number, shop.uri())
        offered_jobs = max(count, int(jobs * options.offered_share) // count * count)
        phases = [("offered", offered_jobs, options.offered * count), ("saturated", jobs - offered_jobs, None)]
        first = 0
        for name, number, rate in phases:
            documents = receipts(tools, os.path.join(folder, "documents-" + name), first, number, count)
            first += number
            loaded = []
            figures[name] = run_phase(network, centre, shops, documents, rate, loaded)
            figures[name]["offered"] = rate
            figures[name]["loaded"] = (statistics.median(loaded), max(loaded))
        figures["idle"] = (statistics.median(idle[0]), max(idle[1]))
    finally:
        chain.tear_down(network, shops, centre)
    return figures


def report(count, figures):
    for name in ("offered", "saturated"):
        phase = figures[name]
        rates = phase["queue_rates"]
        print("%3d shops %-9s %5d jobs, offered %s: %5.1f jobs/s in all, per queue %.2f (%.2f-%.2f), "
              "a queue's jobs %.2f s apart; lp to printer median %.2f s, 95th %.2f s, 99th %.2f s; "
              "centre %.2f cores, memory peak %.0f MB, at the end %.0f MB (cupsd %.0f MB); cores busy %.0f %%; "
              "round trip median/slowest ms idle %.0f/%.0f, under load %.0f/%.0f; %.0f s"
              % (count, name, phase["jobs"], "%.1f jobs/s" % phase["offered"] if phase["offered"] else "all at once",
                 phase["rate"], statistics.median(rates), min(rates), max(rates), phase["gap"], *phase["latency"],
                 phase["cpu"], phase["peak_kb"] / 1024, phase["end_kb"] / 1024, phase["cupsd_kb"] / 1024,
                 100 * phase["busy"], figures["idle"][0], figures["idle"][1], phase["loaded"][0],
                 phase["loaded"][1], phase["seconds"]), flush=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="The chain at scale: throughput, latency and the centre's load.")
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--cupsd", default="/usr/sbin/cupsd")
    parser.add_argument("--shops", default="5,10,20,50", help="numbers of shops, one run each")
    parser.add_argument("--jobs", default="1000,2000,3000,4000", help="jobs of each run")
    parser.add_argument("--offered", type=float, default=0.5, help="jobs a second a queue in the offered phase")
    parser.add_argument("--offered-share", type=float, default=0.4, help="share of a run's jobs offered at the rate")
    parser.add_argument("--delay", type=int, default=20, help="ms each way")
    parser.add_argument("--jitter", type=int, default=10, help="ms each way, either side of the delay")
    parser.add_argument("--loss", type=float, default=1.0, help="percent each way")
    options = parser.parse_args()
    sizes = [int(value) for value in options.shops.split(",")]
    counts = [int(value) for value in options.jobs.split(",")]
    if len(sizes) != len(counts) or min(sizes) < 2 or any(jobs < 2 * shops for shops, jobs in zip(sizes, counts)) \
            or max(sizes) > 250 or not 0 < options.offered_share < 1 or options.offered <= 0:
        parser.error("--shops and --jobs: as many of each, 2 to 250 shops, at least two jobs a shop; "
                     "--offered above 0, --offered-share between 0 and 1")
    tools = argparse.Namespace(app=os.path.join(options.build, "velkora-printer-app"),
                               print=os.path.join(options.build, "velkora-print"), cupsd=options.cupsd)
    for tool in (tools.app, tools.print, tools.cupsd):
        if not os.access(tool, os.X_OK):
            parser.error("no program %s (build first, or give --build)" % tool)
    lacking = chain.tool_lacking()
    if lacking:
        print("skipped: " + lacking)
        sys.exit(chain.SKIPPED)
    print("cores %s; every shop, its printer and the centre share them; over ipps; delay %d ± %d ms and loss %g %% "
          "each way"
          % (",".join(str(core) for core in sorted(os.sched_getaffinity(0))), options.delay, options.jitter,
             options.loss), flush=True)
    folder = tempfile.mkdtemp(prefix="velkora-chain-scale-")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    try:
        with Limits(max(sizes)) as limits:
            print("limits raised for the run: %s" % limits.said(), flush=True)
            for shops, jobs in zip(sizes, counts):
                report(shops, run_size(tools, options, shops, jobs, os.path.join(folder, "%d" % shops)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
