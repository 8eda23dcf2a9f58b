// Commands of pelmora-cli.
