// Placeholder until the first source of this layer lands; delete it then.
